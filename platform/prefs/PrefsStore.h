#pragma once
// The game's one table of saved settings: flat, process-wide, keyed by case-sensitive byte strings.
// Reads come from memory; with a file behind it every set is committed at once, or, inside a
// Transaction, every set of the transaction together. Main thread only.
//
// One player action, one transaction: whatever must never be saved half (a debit and what it buys, a
// won level and its reward) is set inside one PrefsStore::Transaction, so a process killed at any
// moment, a full disk or a file-size limit leaves the file with all of it or none of it:
//
//     PrefsStore::Transaction purchase(store);
//     store.SetInt("Dollars", dollars - price);
//     store.SetInt("Car3", 1);
//     purchase.Commit();              // one SQLite commit; leaving the scope without it undoes both
//
// or, the same, store.Apply([&](PrefsStore& s) { s.SetInt(...); s.SetInt(...); }).
#include "platform/prefs/PrefValue.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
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

struct PrefsOpenOptions {
    // Test seam for kill-point sweeps: once this many writes have been committed to the file it takes
    // no more, as if the process had been killed right after the last one. Later writes, syncs and
    // retries are dropped without a word while the store goes on in memory, so a test can run a
    // scripted sequence to its end, reopen the folder and check what survived. A write is one
    // committed SQLite transaction: a set or delete outside a transaction, a transaction's commit, or
    // one retry of the changes waiting for a busy file. Negative: no limit.
    int killAfterWrites = -1;
};

class PrefsStore {
public:
    class Transaction;

    // Nothing is saved; IsPersistent() is false. For tests and tools.
    static std::unique_ptr<PrefsStore> InMemory();
    // Opens or creates dataFolder/settings.db (creating the folder too). Never fails: a damaged file is
    // set aside and replaced, an unwritable one leaves the store running on memory (see IsPersistent).
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dataFolder, PrefsOpenOptions options = {});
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

    // For saved numbers that mean something only within [min, max] (a time of day, a star count).
    // Absent, another kind, NaN, an infinity or a value outside the range reads as nullopt; a value
    // that is there but unusable logs one warning naming the key and the value (once per key). The
    // saved value itself is left as it is: the caller decides what to show, the player's file is not
    // rewritten behind its back.
    std::optional<float> GetFloatChecked(std::string_view key, float min, float max) const;
    std::optional<int> GetIntChecked(std::string_view key, int min, int max) const;

    // Creates or overwrites; a key holding another kind takes the new kind.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // An absent key is left alone.
    void DeleteKey(std::string_view key);
    // Adds delta to the key's int (absent, or another kind, counts as `absent`) in 64 bits, saves the
    // sum clamped to the int range and returns it: a counter stops at its limit instead of wrapping.
    // Inside a transaction it is part of it, like any set.
    int AddSaturating(std::string_view key, int delta, int absent = 0);

    // Runs changes(*this) inside a Transaction and commits it; Commit()'s result. An exception
    // thrown by changes undoes them on its way out.
    template <class F>
    bool Apply(F&& changes);
    // Transactions open on this store (nested ones included).
    std::size_t OpenTransactions() const { return frames_.size(); }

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
    // Writes committed to the file so far by this store, as PrefsOpenOptions counts them (past a kill
    // point, the ones that would have been). A sweep runs its script once to learn how many there are.
    std::uint64_t CommittedWrites() const { return committedWrites_; }

    // Sorted by key, byte order.
    std::vector<PrefsEntry> Entries() const;
    // {"Dollars": {"int": 4500}, "H0": {"float": 0.5}} sorted by key; floats in shortest round-trip
    // form, non-finite floats as null.
    std::string DumpJson() const;

private:
    using KeySet = std::unordered_set<std::string, Detail::PrefKeyHash, std::equal_to<>>;
    // What each key changed by an open transaction held before it (nullopt: absent), first change only.
    struct Frame {
        const Transaction* owner = nullptr;
        std::unordered_map<std::string, std::optional<PrefValue>, Detail::PrefKeyHash, std::equal_to<>> before;
    };

    PrefsStore(std::unique_ptr<Detail::PrefsBackend> backend, Detail::PrefsMap values);

    template <class T>
    const T* Find(std::string_view key) const;
    template <class T>
    std::optional<T> FindChecked(std::string_view key, T min, T max) const;
    template <class T, class V>
    void Put(std::string_view key, const V& value);
    // Called before a key changes: an open transaction keeps what it held, to undo it.
    void Remember(std::string_view key);
    // Writes the key's value in memory (or its absence) to the backend, or adds it to the waiting ones.
    // Inside a transaction nothing is written until the outermost one commits.
    void Save(std::string_view key);
    // The key's value as last committed: what the file may hold while a transaction is open.
    const PrefValue* CommittedValue(std::string_view key) const;
    // Ends the transaction at frames_[index] (and, if misused, any left open inside it).
    bool CommitFrame(const Transaction* owner, std::size_t index);
    void RollBackFrame(const Transaction* owner, std::size_t index);
    bool CloseInnerFrames(const Transaction* owner, std::size_t index);
    void Undo(Frame& frame);
    // The file turned out busy: warns once and starts the retry clock (the caller adds the keys).
    void StartWaiting();
    // Retries every waiting change in one commit; true when none is left waiting.
    bool SavePending();
    void DropBackend(std::string_view failedAction);
    std::vector<const Detail::PrefsMap::value_type*> Sorted() const;

    Detail::PrefsMap values_;
    std::unique_ptr<Detail::PrefsBackend> backend_;
    bool unsynced_ = false;
    // Keys changed in memory but not yet in the file because it was busy.
    KeySet pending_;
    std::chrono::steady_clock::time_point pendingSince_;
    std::chrono::steady_clock::time_point nextRetry_;
    std::uint64_t committedWrites_ = 0;
    // Open transactions, outermost first.
    std::vector<Frame> frames_;
    // Keys already reported as read with the wrong kind, or with an unusable value, so a per-frame
    // read logs once.
    mutable KeySet kindWarned_;
    mutable KeySet valueWarned_;
};

// Sets and deletes made through the store while it is open are one change of the file: Commit()
// writes them all in one SQLite transaction; destroyed without a commit, it restores every key it
// changed, in memory (the file never saw them). Reads inside it see its own changes.
//
// Nested (begun while another is open on the same store) it joins the outer one: its Commit() hands
// its changes on and writes nothing, so they reach the file with the outer commit or not at all; its
// rollback undoes only its own changes. Transactions end in the reverse order they began, and before
// the store goes.
//
// A commit that finds the file busy (another program holds its lock) waits in memory as a whole and
// is retried whole with later sets and syncs. A commit the file refuses (disk full, a file-size limit,
// I/O) leaves the file as it was before the transaction, logs one error and leaves the store running
// on memory, as any failed set does.
class PrefsStore::Transaction {
public:
    explicit Transaction(PrefsStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False only when the file refused the write (the changes stay in memory, not in the file). Once
    // ended, further calls do nothing and say whether it was committed.
    bool Commit();
    // Undoes its changes now; does nothing once committed or rolled back.
    void RollBack();
    bool IsOpen() const { return open_; }

private:
    PrefsStore& store_;
    std::size_t index_;
    bool open_ = true;
    bool committed_ = false;
};

template <class F>
bool PrefsStore::Apply(F&& changes) {
    Transaction transaction(*this);
    std::forward<F>(changes)(*this);
    return transaction.Commit();
}

} // namespace Platform
