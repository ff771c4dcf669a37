// Resource embedder: turns resource files into a C++ source that defines the
// executable's resource table. Each input folder holds one subfolder per
// resource type (RCDATA, BITMAP, WAVE, MENU, DIALOG) whose files are named by
// the resource number, e.g. RCDATA/102.rle. Usage:
//   frosto_embed_resources OUTPUT.cpp FOLDER...
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::map<std::string, std::string> TypeNames = {
    {"RCDATA", "RcData"}, {"BITMAP", "Bitmap"}, {"WAVE", "Wave"}, {"MENU", "Menu"}, {"DIALOG", "Dialog"},
};

struct Entry {
    std::string type;
    int id;
    std::vector<unsigned char> bytes;
    std::string source;
};

bool parseId(const std::string& stem, int& id) {
    if (stem.empty() || stem.size() > 5 || !std::all_of(stem.begin(), stem.end(), ::isdigit)) return false;
    id = std::stoi(stem);
    return id > 0 && id < 65536;
}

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
            std::ifstream in(file.path(), std::ios::binary);
            entry.bytes.assign(std::istreambuf_iterator<char>(in), {});
            if (!in.good() && !in.eof()) {
                std::fprintf(stderr, "embed: cannot read %s\n", entry.source.c_str());
                return false;
            }
            entries.push_back(std::move(entry));
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<Entry> entries;
    for (int i = 2; i < argc; ++i) {
        if (!collect(argv[i], entries)) return 1;
    }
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
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out << "alignas(4) const std::uint8_t resource" << i << "[] = {";
        for (std::size_t b = 0; b < entries[i].bytes.size(); ++b) {
            out << (b % 24 == 0 ? "\n" : "") << static_cast<int>(entries[i].bytes[b]) << ',';
        }
        if (entries[i].bytes.empty()) out << '0';
        out << "\n};\n";
    }
    out << "}  // namespace\n\nnamespace platform::embedded {\n\nconst Resource table[] = {\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out << "    {ResourceType::" << entries[i].type << ", " << entries[i].id << ", resource" << i << ", "
            << entries[i].bytes.size() << "},\n";
    }
    if (entries.empty()) out << "    {ResourceType::RcData, 0, nullptr, 0},\n";
    out << "};\nconst std::size_t tableSize = " << entries.size()
        << ";\n\n}  // namespace platform::embedded\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "embed: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
