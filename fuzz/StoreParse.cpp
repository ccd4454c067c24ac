// Any bytes as a store file: the reader must answer without crashing, and
// what it accepts must survive being written and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::KeyValueStore;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, KeyValueStore::Entry> entries;
    int badLine = 0;
    std::string why;
    if (!KeyValueStore::parse(text, entries, badLine, why)) return 0;
    KeyValueStore copy;
    for (const auto& [key, e] : entries) {
        if (e.isInt) copy.setInt(key, e.i);
        else copy.setText(key, e.s);
    }
    std::map<std::string, KeyValueStore::Entry> again;
    if (!KeyValueStore::parse(copy.serialize(), again, badLine, why) || again.size() != entries.size())
        std::abort();
    return 0;
}
