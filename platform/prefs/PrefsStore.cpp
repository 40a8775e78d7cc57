/*
 * Keeps the settings as a table in memory and passes real changes on to a backend that owns the
 * file. A set or delete first records the old value in the innermost open transaction, then alters
 * the table, then writes the key or leaves it to the outermost commit. While the file is busy,
 * only the names of changed keys are collected; a later batch writes whatever those keys hold by
 * then. A write that fails for good drops the backend, and the same calls carry on in memory
 * alone.
 */
#include "platform/prefs/PrefsStore.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/prefs/PrefsBackend.h"
#include "platform/prefs/SqlitePrefsBackend.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>

namespace Platform {

// Stored integers are std::int32_t while the public calls take and return int; equal sizes mean no
// value is narrowed on the way in or out.
static_assert(sizeof(int) == sizeof(std::int32_t), "settings integers are 32-bit");

namespace {

using Clock = std::chrono::steady_clock;

// While the file is busy each retry may wait out SQLite's busy timeout, so sets retry at most this
// often (syncs always retry); the app syncs every few seconds anyway.
constexpr auto RetryInterval = std::chrono::milliseconds(500);
// How long closing the store waits for a busy file before giving up on what is still waiting.
constexpr auto FinalWait = std::chrono::seconds(5);

// Maps a stored C++ type to its kind for the mismatch warning in Find. Whatever is neither
// std::int32_t nor float counts as String, so a new stored type needs its own branch here.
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

std::string NumberText(std::int32_t value) { return std::to_string(value); }
// Shortest round-trip form: "nan", "inf", "1e+30".
std::string NumberText(float value) {
    // The shortest form of a float has at most 9 significant digits plus sign, point and exponent,
    // so 32 characters leave room to spare and the error code of to_chars is not looked at.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

bool Usable(std::int32_t value, std::int32_t min, std::int32_t max) { return value >= min && value <= max; }
// NaN would fail the comparisons anyway; isfinite matters for an infinity when the caller passes
// an infinite bound. Both bounds are inclusive.
bool Usable(float value, float min, float max) { return std::isfinite(value) && value >= min && value <= max; }

// Stands between the store and its file for a kill-point sweep: past the limit every write is
// dropped as though the process had died right after the last one that went through.
class KillPointBackend final : public Detail::PrefsBackend {
public:
    KillPointBackend(std::unique_ptr<Detail::PrefsBackend> file, int writesLeft)
        : file_(std::move(file)), writesLeft_(writesLeft) {}

    Detail::WriteResult Write(std::string_view key, const PrefValue& value) override {
        return Pass([&] { return file_->Write(key, value); });
    }
    Detail::WriteResult Erase(std::string_view key) override {
        return Pass([&] { return file_->Erase(key); });
    }
    Detail::WriteResult WriteAll(std::span<const Detail::PrefsChange> changes) override {
        return Pass([&] { return file_->WriteAll(changes); });
    }
    bool Sync() override { return writesLeft_ == 0 || file_->Sync(); }
    const std::string& LastError() const override { return file_->LastError(); }

private:
    // Counts only writes that went through: a Busy or Failed result leaves the allowance as it
    // was. With a limit of 2, the third write returns Done without reaching the file, so the store
    // goes on counting it as committed. The allowance stops at 0 and is not meant to start below
    // it; Open wraps the file only for limits of 0 or more.
    template <class F>
    Detail::WriteResult Pass(F write) {
        if (writesLeft_ == 0) return Detail::WriteResult::Done;
        const Detail::WriteResult result = write();
        if (result == Detail::WriteResult::Done) --writesLeft_;
        return result;
    }

    std::unique_ptr<Detail::PrefsBackend> file_;
    int writesLeft_;
};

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

// Gives waiting changes a last chance. The deadline is checked between attempts, so the last one
// may run past it. The loop also ends when an attempt fails for good, since that drops the backend
// and empties the waiting set.
PrefsStore::~PrefsStore() {
    if (!backend_) return;
    const Clock::time_point deadline = Clock::now() + FinalWait;
    while (!pending_.empty() && backend_ && Clock::now() < deadline) SavePending();
    if (backend_ && !pending_.empty()) {
        Log::Error("settings: " + std::to_string(pending_.size()) +
                   " changes could not be saved: the settings file stayed locked by another program (" +
                   backend_->LastError() + ")");
        // Returns without Sync(), which would begin by trying the same busy file once more.
        return;
    }
    Sync();
}

std::unique_ptr<PrefsStore> PrefsStore::InMemory() { return std::unique_ptr<PrefsStore>(new PrefsStore(nullptr, {})); }

// The loaded values are handed over even when no backend came with them, so a file that can be
// read but not written still supplies its settings.
std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& dataFolder, PrefsOpenOptions options) {
    Detail::SqlitePrefsOpen opened = Detail::OpenSqlitePrefs(dataFolder);
    if (opened.backend && options.killAfterWrites >= 0)
        opened.backend = std::make_unique<KillPointBackend>(std::move(opened.backend), options.killAfterWrites);
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(opened.backend), std::move(opened.values)));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenReadOnly(const std::filesystem::path& dataFolder) {
    return std::unique_ptr<PrefsStore>(new PrefsStore(nullptr, Detail::ReadSqlitePrefs(dataFolder)));
}

// The pointer refers to the entry inside values_, so it must be used before the table changes; the
// getters copy from it at once. A null result covers both an absent key and one of another kind,
// and only the second logs.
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

// Find has already dealt with absent keys and other kinds, so only the range is left to judge. The
// warning is tied to the key, not the value: a second bad value under the same key stays silent
// for the life of the store.
template <class T>
std::optional<T> PrefsStore::FindChecked(std::string_view key, T min, T max) const {
    const T* value = Find<T>(key);
    if (!value) return std::nullopt;
    if (Usable(*value, min, max)) return *value;
    if (valueWarned_.insert(std::string(key)).second) {
        Log::Warning("settings: \"" + std::string(key) + "\" holds " + NumberText(*value) + ", not a value from " +
                     NumberText(min) + " to " + NumberText(max) + "; reading it as absent");
    }
    return std::nullopt;
}

std::optional<float> PrefsStore::GetFloatChecked(std::string_view key, float min, float max) const {
    return FindChecked<float>(key, min, max);
}

std::optional<int> PrefsStore::GetIntChecked(std::string_view key, int min, int max) const {
    return FindChecked<std::int32_t>(key, min, max);
}

// T is the type stored and V the type passed in, so a string can be compared as a view and is
// copied only when it really changes. A key holding another kind never counts as unchanged: int 1
// set to float 1.0 is written.
template <class T, class V>
void PrefsStore::Put(std::string_view key, const V& value) {
    const auto it = values_.find(key);
    // Unchanged values are not rewritten: the game sets some keys far more often than they change.
    if (it != values_.end()) {
        const T* current = std::get_if<T>(&it->second);
        if (current && SameValue(*current, value)) return;
    }
    // Must come before the table is touched, or the transaction would record the new value as the
    // old one. It leaves values_ alone, so the iterator found above still holds.
    Remember(key);
    if (it == values_.end()) values_.try_emplace(std::string(key), std::in_place_type<T>, value);
    else it->second.template emplace<T>(value);
    Save(key);
}

void PrefsStore::SetInt(std::string_view key, int value) { Put<std::int32_t>(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { Put<float>(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) { Put<std::string>(key, value); }

// Deleting follows the same order as Put. Save then finds no entry for the key and turns that
// absence into an erase in the file.
void PrefsStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    Remember(key);
    values_.erase(it);
    Save(key);
}

int PrefsStore::AddSaturating(std::string_view key, int delta, int absent) {
    // Widened before adding, as an int sum could overflow. With 2147483647 stored and a delta of
    // 1, the sum is 2147483648 and the clamp brings it back to 2147483647.
    const std::int64_t sum = std::int64_t{GetInt(key, absent)} + delta;
    const int saved = static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
    SetInt(key, saved);
    return saved;
}

// Records into the innermost frame only, and only the first time that frame sees the key. If a
// transaction sets 4500 to 4000 and then to 3500, the frame keeps 4500, which is what a rollback
// must restore.
void PrefsStore::Remember(std::string_view key) {
    if (frames_.empty()) return;
    auto& before = frames_.back().before;
    if (before.find(key) != before.end()) return;
    const auto it = values_.find(key);
    before.emplace(std::string(key), it != values_.end() ? std::optional<PrefValue>(it->second) : std::nullopt);
}

// Null means the key was absent and has to be erased from the file. If a key held 5, the outer
// transaction set 7 and an inner one 9, the frames hold 5 and 7; the search starts at the
// outermost and returns 5. The pointer refers into a frame or the table, so neither may change
// while it is in use.
const PrefValue* PrefsStore::CommittedValue(std::string_view key) const {
    // The outermost frame that changed the key holds what it was before any open transaction.
    for (const Frame& frame : frames_) {
        const auto it = frame.before.find(key);
        if (it != frame.before.end()) return it->second ? &*it->second : nullptr;
    }
    const auto it = values_.find(key);
    return it != values_.end() ? &it->second : nullptr;
}

// Both callers get here only while nothing is waiting, which gives one warning for each busy
// spell. pendingSince_ is kept through the retries so that SavePending can report the whole delay.
void PrefsStore::StartWaiting() {
    Log::Warning("settings: saving is delayed, another program holds the settings file's lock (" +
                 backend_->LastError() + "); changes are kept and saved once it lets go");
    pendingSince_ = Clock::now();
    nextRetry_ = pendingSince_ + RetryInterval;
}

// Expects the table to be up to date already, because it reads the value back from there. Once any
// key is waiting, later ones queue behind it even if the file is free again, until a retry empties
// the set.
void PrefsStore::Save(std::string_view key) {
    if (!backend_ || !frames_.empty()) return; // a transaction writes its keys when it commits
    if (!pending_.empty()) {
        // Joins the waiting ones rather than waiting out the busy timeout by itself.
        if (pending_.find(key) == pending_.end()) pending_.emplace(key);
        if (Clock::now() >= nextRetry_) SavePending();
        return;
    }
    const auto it = values_.find(key);
    const Detail::WriteResult result = it != values_.end() ? backend_->Write(key, it->second) : backend_->Erase(key);
    switch (result) {
    case Detail::WriteResult::Done:
        ++committedWrites_;
        unsynced_ = true;
        break;
    case Detail::WriteResult::Busy:
        StartWaiting();
        pending_.emplace(key);
        break;
    case Detail::WriteResult::Failed:
        DropBackend((it != values_.end() ? "save \"" : "delete \"") + std::string(key) + "\"");
        break;
    }
}

// Looks values up at the time of the retry, so a key set five times while waiting is written once,
// with its latest committed value. A busy result keeps the whole set for the next attempt; a
// failure clears it through DropBackend.
bool PrefsStore::SavePending() {
    std::vector<Detail::PrefsChange> changes;
    changes.reserve(pending_.size());
    // What an open transaction changed is not the file's yet.
    for (const std::string& key : pending_) changes.push_back({key, CommittedValue(key)});
    switch (backend_->WriteAll(changes)) {
    case Detail::WriteResult::Done: {
        ++committedWrites_;
        const auto waited = std::chrono::duration<double>(Clock::now() - pendingSince_).count();
        Log::Info("settings: saving has caught up, " + std::to_string(changes.size()) + " changes saved after " +
                  std::to_string(int(waited * 1000.0)) + " ms");
        pending_.clear();
        unsynced_ = true;
        return true;
    }
    case Detail::WriteResult::Busy: nextRetry_ = Clock::now() + RetryInterval; return false;
    case Detail::WriteResult::Failed: DropBackend("save " + std::to_string(changes.size()) + " waiting changes"); break;
    }
    return false;
}

// Waiting changes go into the file before the flush, so that the flush covers them too.
void PrefsStore::Sync() {
    if (!backend_) return;
    if (!pending_.empty() && !SavePending()) return; // still busy: stays unsynced
    if (backend_ && !backend_->Sync()) DropBackend("flush the settings to disk");
    unsynced_ = false;
}

// Leaves the frame at index as the last one, which both callers rely on when they take
// frames_.back(). If an outer transaction at index 0 ends with one still open at index 1, that one
// is undone and removed; when it ends later, its index is past the end and false comes back. The
// owner check covers the case where a newer transaction has taken the same index.
bool PrefsStore::CloseInnerFrames(const Transaction* owner, std::size_t index) {
    // Already closed: an outer transaction ended while this one was still open.
    if (index >= frames_.size() || frames_[index].owner != owner) return false;
    if (index + 1 < frames_.size()) {
        Log::Error("settings: a transaction ended while " + std::to_string(frames_.size() - index - 1) +
                   " begun inside it were still open; their changes are undone");
        // Innermost first, since each frame holds values relative to the one around it. With 5
        // changed to 7 outside and 9 inside, undoing the inner frame gives 7 and the outer then
        // gives 5; the other order would end at 7.
        while (frames_.size() > index + 1) {
            Undo(frames_.back());
            frames_.pop_back();
        }
    }
    return true;
}

// Moves the old values out of the frame, so a frame can be undone only once; callers remove it
// right after.
void PrefsStore::Undo(Frame& frame) {
    for (auto& [key, before] : frame.before) {
        if (before) values_.insert_or_assign(key, std::move(*before));
        else values_.erase(key);
    }
}

void PrefsStore::RollBackFrame(const Transaction* owner, std::size_t index) {
    if (!CloseInnerFrames(owner, index)) return;
    Undo(frames_.back());
    frames_.pop_back();
}

bool PrefsStore::CommitFrame(const Transaction* owner, std::size_t index) {
    if (!CloseInnerFrames(owner, index)) return false;
    // The frame is taken off before anything is written. SavePending below then sees this
    // transaction's values as committed, where an open frame would make it write the old ones.
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    if (!frames_.empty()) {
        // Joins the enclosing transaction; where both changed a key, the older value is the one to undo to.
        auto& outer = frames_.back().before;
        // try_emplace leaves a key the outer frame already has. If the outer frame recorded 5 and
        // the inner one 7, 5 stays, and rolling back the outer transaction returns to the value
        // before both.
        for (auto& [key, before] : frame.before) outer.try_emplace(key, std::move(before));
        return true;
    }
    // With no backend a commit still succeeds, as the changes are already in the table. A
    // transaction that changed nothing causes no write.
    if (!backend_ || frame.before.empty()) return true;
    if (!pending_.empty()) {
        // Waits with the others, to be written with them in one commit.
        for (const auto& entry : frame.before) pending_.insert(entry.first);
        if (Clock::now() >= nextRetry_) SavePending();
        // True also while the changes are still waiting; false only when the retry just made
        // failed for good and dropped the backend.
        return backend_ != nullptr;
    }
    std::vector<Detail::PrefsChange> changes;
    changes.reserve(frame.before.size());
    // Takes the current values from the table, so a key changed several times is written once; a
    // key no longer there goes in as null, meaning erase.
    for (const auto& entry : frame.before) {
        const auto it = values_.find(entry.first);
        changes.push_back({entry.first, it != values_.end() ? &it->second : nullptr});
    }
    switch (backend_->WriteAll(changes)) {
    case Detail::WriteResult::Done:
        ++committedWrites_;
        unsynced_ = true;
        return true;
    case Detail::WriteResult::Busy:
        StartWaiting();
        for (const auto& entry : frame.before) pending_.insert(entry.first);
        return true;
    case Detail::WriteResult::Failed:
        DropBackend("save " + std::to_string(changes.size()) + " changes made together");
        return false;
    }
    return false;
}

// index_ is read before the push, so it is the position of this transaction's own frame. The frame
// keeps the object's address as its owner, which is why a transaction cannot be copied.
PrefsStore::Transaction::Transaction(PrefsStore& store) : store_(store), index_(store.frames_.size()) {
    store_.frames_.push_back(Frame{this, {}});
}

PrefsStore::Transaction::~Transaction() { RollBack(); }

bool PrefsStore::Transaction::Commit() {
    if (!open_) return committed_;
    // Closed before the work starts, so the destructor's RollBack() does nothing after a commit,
    // whatever its result. After a failed write the values therefore stay in memory.
    open_ = false;
    committed_ = store_.CommitFrame(this, index_);
    return committed_;
}

void PrefsStore::Transaction::RollBack() {
    if (!open_) return;
    open_ = false;
    store_.RollBackFrame(this, index_);
}

// The message needs LastError(), so it is built before the backend goes. Clearing the waiting set
// stops retries that no longer have a file to go to; the values themselves stay in the table.
void PrefsStore::DropBackend(std::string_view failedAction) {
    // One line for the whole session: later sets go to memory without a word.
    Log::Error("settings: could not " + std::string(failedAction) + " (" + backend_->LastError() +
               "); from now on settings are kept in memory only and will not be saved");
    backend_.reset();
    pending_.clear();
}

// Sorts pointers rather than copies of the entries. They hold only until the table next changes,
// so callers use them up before returning.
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
    for (const auto* entry : Sorted()) entries.push_back({entry->first, entry->second});
    return entries;
}

// Each value is wrapped with its kind because plain JSON numbers would not tell an int from a
// float. An empty table gives {}.
std::string PrefsStore::DumpJson() const {
    std::string out = "{";
    bool first = true;
    for (const auto* entry : Sorted()) {
        if (!first) out += ", ";
        first = false;
        Json::AppendString(out, entry->first);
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
