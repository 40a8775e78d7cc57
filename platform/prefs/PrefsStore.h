#pragma once
// The game's one table of saved settings: flat, process-wide, keyed by case-sensitive byte strings.
// Reads come from memory; with a file behind it every set is committed at once. Main thread only.
#include "platform/prefs/PrefValue.h"

#include <chrono>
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
    // Loads dataFolder/settings.db without ever writing it (another process owns it); IsPersistent()
    // is false. A missing or unreadable file gives an empty store.
    static std::unique_ptr<PrefsStore> OpenReadOnly(const std::filesystem::path& dataFolder);

    ~PrefsStore(); // saves what is still waiting (waiting a few seconds for a busy file), then syncs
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

    // Makes everything set so far survive a power cut; the app calls it at pause and at quit. Changes
    // waiting for a busy file are retried first.
    void Sync();
    // False for InMemory(), OpenReadOnly() and once the file could not be opened or written for good:
    // values set since then exist only in this process. A busy file (another program holding its
    // lock) is not such a failure: changes wait in memory and are retried on later sets and syncs.
    bool IsPersistent() const { return backend_ != nullptr; }
    // Something was set since the last Sync, or is waiting for a busy file (the app syncs every few
    // seconds while this holds, so a power cut loses at most those seconds).
    bool HasUnsyncedWrites() const { return unsynced_ || !pending_.empty(); }
    // Changes waiting for a busy file.
    std::size_t PendingWrites() const { return pending_.size(); }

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
    // Writes the key's value in memory (or its absence) to the backend, or adds it to the waiting ones.
    void Save(std::string_view key);
    // Retries every waiting change in one commit; true when none is left waiting.
    bool SavePending();
    void DropBackend(std::string_view failedAction);
    std::vector<const Detail::PrefsMap::value_type*> Sorted() const;

    Detail::PrefsMap values_;
    std::unique_ptr<Detail::PrefsBackend> backend_;
    bool unsynced_ = false;
    // Keys changed in memory but not yet in the file because it was busy.
    std::unordered_set<std::string, Detail::PrefKeyHash, std::equal_to<>> pending_;
    std::chrono::steady_clock::time_point pendingSince_;
    std::chrono::steady_clock::time_point nextRetry_;
    // Keys already reported as read with the wrong kind, so a per-frame read logs once.
    mutable std::unordered_set<std::string, Detail::PrefKeyHash, std::equal_to<>> kindWarned_;
};

} // namespace Platform
