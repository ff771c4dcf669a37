// Resource embedder: turns resource files into a C++ source that defines the
// executable's resource table. Each input folder holds one subfolder per
// resource type (RCDATA, BITMAP, WAVE, MENU, DIALOG) whose files are named by
// the resource number, e.g. RCDATA/102.rle. Usage:
//   frosto_embed_resources OUTPUT.cpp FOLDER...
// The second form embeds every file of the folders by its name, for a program
// that finds its files by name (the service's pages): OUTPUT.cpp defines
// `const EmbeddedFile embeddedFiles[]` and `embeddedFileCount`, declared in HEADER.
//   frosto_embed_resources --named HEADER OUTPUT.cpp FOLDER...
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Maps each input folder name to the ResourceType enumerator written into the table. The loop in
// collect walks this map, so a subfolder with another name is passed over without a message.
const std::map<std::string, std::string> TypeNames = {
    {"RCDATA", "RcData"}, {"BITMAP", "Bitmap"}, {"WAVE", "Wave"}, {"MENU", "Menu"}, {"DIALOG", "Dialog"},
};

// One resource on its way to the table. `type` holds the enumerator's name, such as RcData, not
// the folder's name; `source` is the path, kept for error messages.
struct Entry {
    std::string type;
    int id;
    std::vector<unsigned char> bytes;
    std::string source;
};

// The limit of five digits keeps std::stoi within int before the range is tested, so 99999 is
// parsed and then refused, as 0 is. Leading zeros are accepted: 00102 and 102 both give 102, and
// main then rejects the two as duplicates.
bool parseId(const std::string& stem, int& id) {
    if (stem.empty() || stem.size() > 5 || !std::all_of(stem.begin(), stem.end(), ::isdigit)) return false;
    id = std::stoi(stem);
    return id > 0 && id < 65536;
}

// Replaces the contents of `bytes`. A file that cannot be opened leaves the stream failed without
// end of file, which is the state tested here; an empty file is valid and gives no bytes.
bool readFile(const fs::path& path, std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "embed: cannot read %s\n", path.c_str());
        return false;
    }
    return true;
}

// Appends to `entries`, so main can call it once for each folder and merge the results. The same
// number in two folders, or with two extensions in one, is not noticed here but after main's sort.
bool collect(const fs::path& folder, std::vector<Entry>& entries) {
    if (!fs::is_directory(folder)) {
        std::fprintf(stderr, "embed: %s is not a folder\n", folder.c_str());
        return false;
    }
    for (const auto& [folderName, typeName] : TypeNames) {
        const fs::path typeFolder = folder / folderName;
        if (!fs::is_directory(typeFolder)) continue;
        for (const auto& file : fs::directory_iterator(typeFolder)) {
            if (!file.is_regular_file()) continue;
            Entry entry{typeName, 0, {}, file.path().string()};
            if (!parseId(file.path().stem().string(), entry.id)) {
                std::fprintf(stderr, "embed: %s is not named by a resource number\n", entry.source.c_str());
                return false;
            }
            if (!readFile(file.path(), entry.bytes)) return false;
            entries.push_back(std::move(entry));
        }
    }
    return true;
}

// Writes one array named resource followed by `number`. The table rows refer to the arrays by that
// name, so callers must number arrays and rows in the same order.
void writeBytes(std::ofstream& out, std::size_t number, const std::vector<unsigned char>& bytes) {
    out << "alignas(4) const std::uint8_t resource" << number << "[] = {";
    for (std::size_t b = 0; b < bytes.size(); ++b)
        out << (b % 24 == 0 ? "\n" : "") << static_cast<int>(bytes[b]) << ',';
    // C++ has no arrays of length zero, so an empty resource gets one filler byte. Its table row
    // still gives the size as 0.
    if (bytes.empty()) out << '0';
    out << "\n};\n";
}

// Closing flushes what is still buffered, and stream errors persist, so this single test also
// catches a failed open or an earlier failed write.
bool finish(std::ofstream& out, const char* output) {
    out.close();
    if (!out) {
        std::fprintf(stderr, "embed: cannot write %s\n", output);
        return false;
    }
    return true;
}

// The map sorts the files by name and keeps names unique across all folders. The arrays and the
// rows come from two walks over the same unchanged map, which is why array 3 belongs to row 3.
int embedNamed(const char* header, const char* output, const std::vector<fs::path>& folders) {
    std::map<std::string, fs::path> files;
    for (const auto& folder : folders) {
        if (!fs::is_directory(folder)) {
            std::fprintf(stderr, "embed: %s is not a folder\n", folder.c_str());
            return 1;
        }
        for (const auto& file : fs::directory_iterator(folder)) {
            if (!file.is_regular_file()) continue;
            const std::string name = file.path().filename().string();
            // Names go into a C++ string literal without escaping, so a quote or a backslash must
            // not get through.
            if (!std::all_of(name.begin(), name.end(), [](char c) {
                    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
                })) {
                std::fprintf(stderr, "embed: %s: a name of letters, digits, '.', '-' and '_' only\n",
                             file.path().c_str());
                return 1;
            }
            if (!files.emplace(name, file.path()).second) {
                std::fprintf(stderr, "embed: two files are named %s\n", name.c_str());
                return 1;
            }
        }
    }
    // The result can be ignored: if the folder is really missing, opening the output fails and
    // finish reports it. An output name without a folder has an empty parent path, which is
    // harmless here.
    std::error_code ignored;
    fs::create_directories(fs::path(output).parent_path(), ignored);
    std::ofstream out(output, std::ios::trunc);
    out << "// Made by frosto_embed_resources from the files of its folders.\n#include \"" << header
        << "\"\n\n#include <cstdint>\n\nnamespace {\n";
    std::size_t number = 0;
    for (const auto& [name, path] : files) {
        std::vector<unsigned char> bytes;
        if (!readFile(path, bytes)) return 1;
        writeBytes(out, number++, bytes);
    }
    out << "}  // namespace\n\nconst EmbeddedFile embeddedFiles[] = {\n";
    number = 0;
    for (const auto& [name, path] : files) {
        out << "    {\"" << name << "\", {reinterpret_cast<const char*>(resource" << number << "), "
            << fs::file_size(path) << "}},\n";
        ++number;
    }
    // The placeholder row keeps the array from being empty, which C++ does not allow. The count
    // below stays 0, so readers must go by it.
    if (files.empty()) out << "    {\"\", {}},\n";
    out << "};\nconst std::size_t embeddedFileCount = " << files.size() << ";\n";
    return finish(out, output) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Five arguments mean at least one folder. A shorter --named call falls through to the usage
    // text, because its first argument starts with a dash.
    if (argc >= 5 && std::string(argv[1]) == "--named")
        return embedNamed(argv[2], argv[3], std::vector<fs::path>(argv + 4, argv + argc));
    if (argc < 3 || argv[1][0] == '-') {
        std::fprintf(stderr,
                     "usage: %s OUTPUT.cpp FOLDER...\n       %s --named HEADER OUTPUT.cpp FOLDER...\n",
                     argv[0], argv[0]);
        return 2;
    }
    std::vector<Entry> entries;
    for (int i = 2; i < argc; ++i) {
        if (!collect(argv[i], entries)) return 1;
    }
    // Sorting makes the output independent of the order in which the directories are read, and
    // puts equal type and number side by side, so the next loop needs to compare neighbours only.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.type != b.type ? a.type < b.type : a.id < b.id;
    });
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].type == entries[i - 1].type && entries[i].id == entries[i - 1].id) {
            std::fprintf(stderr, "embed: %s and %s are the same resource\n", entries[i - 1].source.c_str(),
                         entries[i].source.c_str());
            return 1;
        }
    }

    const fs::path output(argv[1]);
    std::error_code ignored;
    fs::create_directories(output.parent_path(), ignored);
    std::ofstream out(output, std::ios::trunc);
    out << "// Made by frosto_embed_resources from the generated resource files.\n"
           "#include \"platform/embedded_resources.h\"\n\nnamespace {\n";
    for (std::size_t i = 0; i < entries.size(); ++i) writeBytes(out, i, entries[i].bytes);
    out << "}  // namespace\n\nnamespace platform::embedded {\n\nconst Resource table[] = {\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out << "    {ResourceType::" << entries[i].type << ", " << entries[i].id << ", resource" << i << ", "
            << entries[i].bytes.size() << "},\n";
    }
    // As in embedNamed, a filler row avoids an empty array while tableSize remains 0.
    if (entries.empty()) out << "    {ResourceType::RcData, 0, nullptr, 0},\n";
    out << "};\nconst std::size_t tableSize = " << entries.size()
        << ";\n\n}  // namespace platform::embedded\n";
    return finish(out, argv[1]) ? 0 : 1;
}
