#pragma once
// Gift codes typed into the option screen's redeem field, and the answers of
// the SDK aggregator for codes it checks itself.
//
// No code ships in clear: setting "redeem.local" lists entries
// "KIND:SALT:HASH" (KIND hearts or golds, SALT 16 bytes and HASH the
// PBKDF2-HMAC-SHA256 of the code, both hex). A typed text is hashed with each
// entry's salt and compared in constant time; the text itself is never kept
// or logged. An entry's use is stored in the engine's settings under
// "redeem." + HASH, per device.
//
// How it fails: a malformed entry is logged (its position, never its hash)
// and skipped. An SDK answer counts only for the one pending request, once;
// a stray or second answer is logged and ignored, and a "success" outside
// 1..100000 or of an unknown type is a failure.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace redeem {

constexpr const char* kLocalKey = "redeem.local";
constexpr int kRounds = 100000;
constexpr int kSaltBytes = 16;
constexpr int64_t kMaxGrant = 100000;
constexpr int kFreeAdItem = 911;  // free-ad tickets
constexpr const char* kSeasonPassItem = "SeasonPass";

enum class Kind { Hearts, Golds, FreeAds, SeasonPass };

struct Entry {
    Kind kind = Kind::Hearts;
    std::string saltHex, hashHex;
};

// PBKDF2-HMAC-SHA256 of `code` with the salt, lower-case hex; nullopt when
// the salt is not hex.
std::optional<std::string> HashHex(const std::string& code, const std::string& saltHex);
// A fresh random salt and the code's hash as "SALT:HASH" (maintainers' tool).
std::string NewSaltHash(const std::string& code);

// The entries of setting "redeem.local" (or of `items`), malformed ones skipped.
std::vector<Entry> ParseEntries(const std::vector<std::string>& items);
std::vector<Entry> LocalEntries();

// The entry whose code `typed` is; every entry is hashed so the time does not
// tell which one matched.
std::optional<Entry> Match(const std::vector<Entry>& entries, const std::string& typed);

bool IsUsed(const Entry& entry);
void MarkUsed(const Entry& entry);

// A checked "success" answer: the grant's kind and a count in 1..kMaxGrant.
struct Grant {
    Kind kind = Kind::Hearts;
    int64_t count = 0;
};
std::optional<Grant> CheckAnswer(const std::string& number, const std::string& type, const std::string& message);
// Adds the grant to the item registry (saturating); false when nothing was added.
bool ApplyGrant(const Grant& grant);

// The one redeem request the SDK may answer.
class PendingRequest {
public:
    void Begin() { m_pending = true; }
    // True once per request; false (with a log line) for any other answer.
    bool TakeAnswer();
    bool IsPending() const { return m_pending; }

private:
    bool m_pending = false;
};

}  // namespace redeem
