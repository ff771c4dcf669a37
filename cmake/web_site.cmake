# The browser program's files as the service serves them at /spela/: the page
# with its style sheet inside (so that its loading picture shows from its first
# bytes), its web app manifest and its service worker, under names of their own;
# the program, its scripts and its icons named by a hash of their contents, so
# that a browser may keep them for good. Each has its gzip form beside it. Run as
# a script: PROGRAM (frosto.js beside frosto.wasm), PAGE (the page's sources),
# GENERATOR and RESOURCES (the asset generator and its sources, for the icons),
# SITE (the folder to write).
get_filename_component(folder ${PROGRAM} DIRECTORY)
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
set(kept ./ frosto.webmanifest)

function(hashed_copy source extension variable)
  file(SHA256 ${source} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  set(name frosto-${hash}.${extension})
  file(COPY_FILE ${source} ${SITE}/${name})
  set(${variable} ${name} PARENT_SCOPE)
  set(kept ${kept} ${name} PARENT_SCOPE)
endfunction()

hashed_copy(${folder}/frosto.wasm wasm FROSTO_WASM)
file(SIZE ${folder}/frosto.wasm FROSTO_WASM_BYTES)
hashed_copy(${folder}/frosto.js js FROSTO_JS)
hashed_copy(${PAGE}/clock_worker.js js FROSTO_CLOCK_WORKER)

set(icons ${folder}/app-icons)
file(REMOVE_RECURSE ${icons})
execute_process(COMMAND ${GENERATOR} --web-app-icons ${RESOURCES} ${icons} RESULT_VARIABLE drawn)
if(NOT drawn EQUAL 0)
  message(FATAL_ERROR "The page's icons could not be drawn")
endif()
foreach(size 32 180 192 512)
  hashed_copy(${icons}/icon-${size}.png png FROSTO_ICON_${size})
endforeach()

configure_file(${PAGE}/frosto.webmanifest.in ${SITE}/frosto.webmanifest @ONLY)
set(FROSTO_MANIFEST frosto.webmanifest)
file(READ ${PAGE}/frosto.css FROSTO_STYLE)
configure_file(${PAGE}/index.html.in ${SITE}/index.html @ONLY)
# The worker keeps what one visit needs, the page and the manifest by their
# names, the rest by their hashes; a release is known by all of it.
list(JOIN kept "\", \"" FROSTO_KEPT_FILES)
set(FROSTO_KEPT_FILES "\"${FROSTO_KEPT_FILES}\"")
file(SHA256 ${SITE}/index.html page_hash)
string(SHA256 FROSTO_RELEASE "${FROSTO_KEPT_FILES} ${page_hash}")
string(SUBSTRING ${FROSTO_RELEASE} 0 16 FROSTO_RELEASE)
configure_file(${PAGE}/service_worker.js.in ${SITE}/service_worker.js @ONLY)

file(GLOB files ${SITE}/*)
foreach(file ${files})
  file(ARCHIVE_CREATE OUTPUT ${file}.gz PATHS ${file} FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
endforeach()
