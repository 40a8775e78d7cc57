#pragma once
// The game's one table of saved settings: flat, process-wide, keyed by case-sensitive byte strings.
// Reads come from memory; with a file behind it every set is committed at once. Main thread only.
#include "platform/prefs/PrefValue.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Platform {

namespace Detail {
class PrefsBackend;
}

struct PrefsEntry {
    std::string key;
    PrefValue value;

    PrefKind Kind() const { return KindOf(value); }
};

class PrefsStore {
public:
    // Nothing is saved; IsPersistent() is false. For tests and tools.
    static std::unique_ptr<PrefsStore> InMemory();
    // Opens or creates dataFolder/settings.db (creating the folder too). Never fails: a damaged file is
    // set aside and replaced, an unwritable one leaves the store running on memory (see IsPersistent).
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dataFolder);

    ~PrefsStore(); // syncs
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // A key holding another kind than the one asked for reads as absent (the default).
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    // Creates or overwrites; a key holding another kind takes the new kind.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // An absent key is left alone.
    void DeleteKey(std::string_view key);

    // Makes everything set so far survive a power cut; the app calls it at pause and at quit.
    void Sync();
    // False for InMemory() and once the file could not be opened or written: values set since then
    // exist only in this process.
    bool IsPersistent() const { return backend_ != nullptr; }
    // Something was written since the last Sync (the app syncs every few seconds while this holds, so a
    // power cut loses at most those seconds).
    bool HasUnsyncedWrites() const { return unsynced_; }

    // Sorted by key, byte order.
    std::vector<PrefsEntry> Entries() const;
    // {"Dollars": {"int": 4500}, "H0": {"float": 0.5}} sorted by key; floats in shortest round-trip
    // form, non-finite floats as null.
    std::string DumpJson() const;

private:
    PrefsStore(std::unique_ptr<Detail::PrefsBackend> backend, Detail::PrefsMap values);

    template <class T>
    const T* Find(std::string_view key) const;
    template <class T, class V>
    void Put(std::string_view key, const V& value);
    void DropBackend(std::string_view failedAction);
    std::vector<const Detail::PrefsMap::value_type*> Sorted() const;

    Detail::PrefsMap values_;
    std::unique_ptr<Detail::PrefsBackend> backend_;
    bool unsynced_ = false;
    // Keys already reported as read with the wrong kind, so a per-frame read logs once.
    mutable std::unordered_set<std::string, Detail::PrefKeyHash, std::equal_to<>> kindWarned_;
};

} // namespace Platform
