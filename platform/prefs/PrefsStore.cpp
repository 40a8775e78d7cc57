/*
 * Serves settings from a map in memory and copies each change to an optional backend; without one,
 * the same code runs on memory alone. A set or delete changes the map first and then calls Save(),
 * which writes the key's current state. If the file is busy, only the key is remembered, and later
 * sets, Sync() or the destructor retry all waiting keys in one batch. A write that fails for good
 * drops the backend for the rest of the store's life, while the values stay readable.
 */
#include "platform/prefs/PrefsStore.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsBackend.h"
#include "platform/prefs/SqlitePrefsBackend.h"

#include <algorithm>
#include <bit>

namespace Platform {

static_assert(sizeof(int) == sizeof(std::int32_t), "settings integers are 32-bit");

namespace {

using Clock = std::chrono::steady_clock;

// While the file is busy each retry may wait out SQLite's busy timeout, so sets retry at most this
// often (syncs always retry); the app syncs every few seconds anyway.
constexpr auto RetryInterval = std::chrono::milliseconds(500);
// How long closing the store waits for a busy file before giving up on what is still waiting.
constexpr auto FinalWait = std::chrono::seconds(5);

template <class T>
constexpr PrefKind KindFor() {
    if constexpr (std::is_same_v<T, std::int32_t>) return PrefKind::Int;
    else if constexpr (std::is_same_v<T, float>) return PrefKind::Float;
    else return PrefKind::String;
}

bool SameValue(std::int32_t a, std::int32_t b) { return a == b; }
// Bitwise, so -0.0 replaces 0.0 and a NaN is not rewritten forever.
bool SameValue(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameValue(const std::string& a, std::string_view b) { return a == b; }

void AppendJsonValue(std::string& out, const PrefValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value))
        Json::AppendNumber(out, static_cast<long long>(*i));
    else if (const auto* f = std::get_if<float>(&value))
        Json::AppendNumber(out, *f);
    else
        Json::AppendString(out, std::get<std::string>(value));
}

} // namespace

PrefsStore::PrefsStore(std::unique_ptr<Detail::PrefsBackend> backend, Detail::PrefsMap values)
    : values_(std::move(values)), backend_(std::move(backend)) {}

PrefsStore::~PrefsStore() {
    if (!backend_) return;
    // The deadline is checked before each attempt, so one begun just in time may run past it. A
    // failed attempt drops the backend, which is why backend_ is tested again on every round.
    const Clock::time_point deadline = Clock::now() + FinalWait;
    while (!pending_.empty() && backend_ && Clock::now() < deadline) SavePending();
    // Returns without Sync(), which would begin with yet another attempt on the locked file.
    if (backend_ && !pending_.empty()) {
        Log::Error("settings: " + std::to_string(pending_.size()) +
                   " changes could not be saved: the settings file stayed locked by another program (" +
                   backend_->LastError() + ")");
        return;
    }
    Sync();
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() { return std::unique_ptr<PrefsStore>(new PrefsStore(nullptr, {})); }

// The backend may come back null with values still loaded, when the file could be read but not
// written.
std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& dataFolder) {
    Detail::SqlitePrefsOpen opened = Detail::OpenSqlitePrefs(dataFolder);
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(opened.backend), std::move(opened.values)));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenReadOnly(const std::filesystem::path& dataFolder) {
    return std::unique_ptr<PrefsStore>(new PrefsStore(nullptr, Detail::ReadSqlitePrefs(dataFolder)));
}

// The pointer leads into values_ and holds only until that entry is changed or erased, so the
// getters copy from it at once.
template <class T>
const T* PrefsStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (const T* value = std::get_if<T>(&it->second)) return value;
    if (kindWarned_.insert(it->first).second) {
        Log::Warning("settings: \"" + it->first + "\" holds " + std::string(KindName(KindOf(it->second))) +
                     " but was read as " + std::string(KindName(KindFor<T>())) + "; reading it as absent");
    }
    return nullptr;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const std::int32_t* value = Find<std::int32_t>(key);
    return value ? *value : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// T is the stored type and V the argument type: strings arrive as a view and are stored as
// std::string. Naming T also fixes the kind, whatever the key held before.
template <class T, class V>
void PrefsStore::Put(std::string_view key, const V& value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.try_emplace(std::string(key), std::in_place_type<T>, value).first;
    } else {
        // Unchanged values are not rewritten: the game sets some keys far more often than they change.
        const T* current = std::get_if<T>(&it->second);
        if (current && SameValue(*current, value)) return;
        it->second.template emplace<T>(value);
    }
    // Must follow the change to the map, because Save() takes the value from there.
    Save(key);
}

void PrefsStore::SetInt(std::string_view key, int value) { Put<std::int32_t>(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { Put<float>(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) { Put<std::string>(key, value); }

void PrefsStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    // Erased before Save(), which reads a key's absence from the map as an order to delete its
    // row.
    values_.erase(it);
    Save(key);
}

void PrefsStore::Save(std::string_view key) {
    if (!backend_) return;
    // Waiting keys carry no values. If "A" is set to 1 while the file is busy and then to 2, it
    // waits once and the retry writes 2. After a busy result at 0 ms, sets at 100 and 400 ms only
    // queue, and one at 520 ms retries.
    if (!pending_.empty()) {
        // Joins the waiting ones rather than waiting out the busy timeout by itself.
        if (pending_.find(key) == pending_.end()) pending_.emplace(key);
        if (Clock::now() >= nextRetry_) SavePending();
        return;
    }
    const auto it = values_.find(key);
    const Detail::WriteResult result = it != values_.end() ? backend_->Write(key, it->second) : backend_->Erase(key);
    switch (result) {
    case Detail::WriteResult::Done: unsynced_ = true; break;
    case Detail::WriteResult::Busy:
        Log::Warning("settings: saving is delayed, another program holds the settings file's lock (" +
                     backend_->LastError() + "); changes are kept and saved once it lets go");
        // Reached only when nothing was waiting yet, so the warning appears once per busy spell
        // and pendingSince_ marks its start.
        pending_.emplace(key);
        pendingSince_ = Clock::now();
        nextRetry_ = pendingSince_ + RetryInterval;
        break;
    case Detail::WriteResult::Failed:
        DropBackend((it != values_.end() ? "save \"" : "delete \"") + std::string(key) + "\"");
        break;
    }
}

// Needs a live backend. False means either still busy or failed with the backend dropped, so a
// caller that goes on must test backend_ again.
bool PrefsStore::SavePending() {
    std::vector<Detail::PrefsChange> changes;
    changes.reserve(pending_.size());
    for (const std::string& key : pending_) {
        const auto it = values_.find(key);
        // Points into values_, which must not change until WriteAll() returns; null stands for a
        // deleted key.
        changes.push_back({key, it != values_.end() ? &it->second : nullptr});
    }
    switch (backend_->WriteAll(changes)) {
    case Detail::WriteResult::Done: {
        const auto waited = std::chrono::duration<double>(Clock::now() - pendingSince_).count();
        Log::Info("settings: saving has caught up, " + std::to_string(changes.size()) + " changes saved after " +
                  std::to_string(int(waited * 1000.0)) + " ms");
        pending_.clear();
        unsynced_ = true;
        return true;
    }
    // The keys all stay in pending_, so the next attempt sends the whole batch again with the
    // values current by then.
    case Detail::WriteResult::Busy: nextRetry_ = Clock::now() + RetryInterval; return false;
    case Detail::WriteResult::Failed: DropBackend("save " + std::to_string(changes.size()) + " waiting changes"); break;
    }
    return false;
}

void PrefsStore::Sync() {
    if (!backend_) return;
    // Waiting changes go first so that the flush below covers them as well.
    if (!pending_.empty() && !SavePending()) return; // still busy: stays unsynced
    if (backend_ && !backend_->Sync()) DropBackend("flush the settings to disk");
    unsynced_ = false;
}

void PrefsStore::DropBackend(std::string_view failedAction) {
    // One line for the whole session: later sets go to memory without a word.
    Log::Error("settings: could not " + std::string(failedAction) + " (" + backend_->LastError() +
               "); from now on settings are kept in memory only and will not be saved");
    // Comes after the log line, which still needs the backend's LastError(). Clearing the waiting
    // keys ends the destructor's retry loop.
    backend_.reset();
    pending_.clear();
}

// Returns pointers to the entries to avoid copying them, so the result must be used before values_
// changes. Byte order puts "Z" before "a".
std::vector<const Detail::PrefsMap::value_type*> PrefsStore::Sorted() const {
    std::vector<const Detail::PrefsMap::value_type*> sorted;
    sorted.reserve(values_.size());
    for (const auto& entry : values_) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    return sorted;
}

std::vector<PrefsEntry> PrefsStore::Entries() const {
    std::vector<PrefsEntry> entries;
    entries.reserve(values_.size());
    // Copies key and value, so the list stays valid after later sets.
    for (const auto* entry : Sorted()) entries.push_back({entry->first, entry->second});
    return entries;
}

std::string PrefsStore::DumpJson() const {
    std::string out = "{";
    bool first = true;
    for (const auto* entry : Sorted()) {
        if (!first) out += ", ";
        first = false;
        Json::AppendString(out, entry->first);
        // Each value is wrapped in an object named after its kind, which keeps an int 1 distinct
        // from a float 1. An empty store gives "{}".
        out += ": {\"";
        out += KindName(KindOf(entry->second));
        out += "\": ";
        AppendJsonValue(out, entry->second);
        out += '}';
    }
    out += '}';
    return out;
}

} // namespace Platform
