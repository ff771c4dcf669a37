# The browser program's files as the service serves them at /spela/: the page,
# and the program, its script and its style sheet named by a hash of their
# contents, so that a browser may keep them for good. Each has its gzip form
# beside it. Run as a script: PROGRAM (frosto.js beside frosto.wasm), PAGE (the
# page's sources), SITE (the folder to write).
get_filename_component(folder ${PROGRAM} DIRECTORY)
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})

function(hashed_copy source extension variable)
  file(SHA256 ${source} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  set(name frosto-${hash}.${extension})
  file(COPY_FILE ${source} ${SITE}/${name})
  set(${variable} ${name} PARENT_SCOPE)
endfunction()

hashed_copy(${folder}/frosto.wasm wasm FROSTO_WASM)
hashed_copy(${folder}/frosto.js js FROSTO_JS)
hashed_copy(${PAGE}/frosto.css css FROSTO_CSS)
hashed_copy(${PAGE}/clock_worker.js js FROSTO_CLOCK_WORKER)
configure_file(${PAGE}/index.html.in ${SITE}/index.html @ONLY)

file(GLOB files ${SITE}/*)
foreach(file ${files})
  file(ARCHIVE_CREATE OUTPUT ${file}.gz PATHS ${file} FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
endforeach()
