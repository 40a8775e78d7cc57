/*
 * Interns property names in one process-wide table. A vector maps id to name and a map goes the
 * other way; names are only ever appended, so an id is the name's position in the vector and stays
 * valid.
 */
#include "platform/render/ShaderProperty.h"

#include <unordered_map>
#include <vector>

namespace Platform::ShaderProperty {
namespace {

struct Table {
    std::vector<std::string> names;
    std::unordered_map<std::string, int> ids;
    Table() {
        // The order gives the constants in the header their values.
        for (const char* n : {"_Color", "_MainTex", "_Alpha", "_Intensity", "_EmissionColor", "_Smoothness"}) Add(n);
    }
    int Add(std::string_view name) {
        const int id = int(names.size());
        names.emplace_back(name);
        ids.emplace(names.back(), id);
        return id;
    }
};

// Built on first use, so a static initialiser in another source file can already call ToId.
Table& GetTable() {
    static Table table;
    return table;
}

} // namespace

int ToId(std::string_view name) {
    Table& t = GetTable();
    if (auto it = t.ids.find(std::string(name)); it != t.ids.end()) return it->second;
    return t.Add(name);
}

// The reference holds until ToId adds a new name, which may move the strings.
const std::string& Name(int id) {
    static const std::string empty;
    const Table& t = GetTable();
    return id >= 0 && size_t(id) < t.names.size() ? t.names[size_t(id)] : empty;
}

} // namespace Platform::ShaderProperty
