/*
 * Turns a typed gift code, or the SDK's answer to one, into a grant and adds it to the item
 * registry. For local codes the caller runs LocalEntries, Match, IsUsed and ApplyGrant, then
 * MarkUsed; Match does not look at use, so the caller must. For SDK codes it calls
 * PendingRequest::Begin before asking, then TakeAnswer, CheckAnswer and ApplyGrant on the reply.
 * Hashes are compared as lower-case hex text, so whatever produces or parses them has to keep to
 * that form.
 */
#include "game/ui/options/option_redeem.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "engine/text/text.h"
#include "game/items/item_manager.h"

namespace redeem {

namespace {

// The length of a SHA-256 digest, which is 64 characters in hex.
constexpr int kHashBytes = 32;
// Part of the stored settings key; with another prefix, codes already used would count as unused.
constexpr const char* kUsedPrefix = "redeem.";

// Two sample entries whose codes were thrown away after hashing: codes to hand
// out are made with cafe-save redeem-hash and set in redeem.local.
constexpr const char* kDefaultEntries =
    "hearts:69fe091be66cd4344d8e5c1990da9dd3:fe2c156ff481388f708c2e9f9856752246d54882c196887277efc851b01f6266,"
    "golds:fce8024544f17bb4fef5b7edfddeef29:860669ed8c3641fd1d1d2fabcf19478f1b3a473683c26fd96f69dcd12e56c2b8";

// Runs while statics are initialised, which defines the setting before LocalEntries reads it. The
// bool exists only to trigger that.
[[maybe_unused]] const bool s_registered = [] {
    engine::Config::Define(kLocalKey, kDefaultEntries,
                           "local gift codes, comma-separated KIND:SALT:HASH (KIND hearts or golds; "
                           "cafe-save redeem-hash CODE makes SALT:HASH)",
                           false, engine::Config::Kind::List);
    return true;
}();

std::string ToHex(const unsigned char* bytes, size_t n) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        // High half first: byte 0x2f gives "2" and then "f".
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0xF];
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes either letter case, but refuses empty text, an odd length and any other character. "2f"
// gives 2 * 16 + 15 = 47.
std::optional<std::vector<unsigned char>> FromHex(const std::string& hex) {
    if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
    std::vector<unsigned char> out(hex.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return out;
}

// The round count and the hash length belong to the stored format: changing either makes existing
// entries stop matching their codes. OpenSSL returns 1 on success.
std::optional<std::string> Derive(const std::string& code, const std::vector<unsigned char>& salt) {
    unsigned char out[kHashBytes];
    if (PKCS5_PBKDF2_HMAC(code.data(), static_cast<int>(code.size()), salt.data(), static_cast<int>(salt.size()),
                          kRounds, EVP_sha256(), kHashBytes, out) != 1)
        return std::nullopt;
    return ToHex(out, kHashBytes);
}

std::optional<Kind> KindOf(const std::string& name, bool sdkOnlyKinds) {
    if (name == "hearts") return Kind::Hearts;
    if (name == "golds") return Kind::Golds;
    // Setting entries pass false, so "freeads" or "seasonpass" there is malformed; SDK answers
    // pass true and may name all four kinds.
    if (!sdkOnlyKinds) return std::nullopt;
    if (name == "freeads") return Kind::FreeAds;
    if (name == "seasonpass") return Kind::SeasonPass;
    return std::nullopt;
}

// Built from the lower-cased hash, so writing an entry's hex in capitals does not make it unused
// again.
std::string UsedKey(const Entry& entry) { return kUsedPrefix + entry.hashHex; }

}  // namespace

std::optional<std::string> HashHex(const std::string& code, const std::string& saltHex) {
    const auto salt = FromHex(saltHex);
    // A salt that is valid hex but not kSaltBytes long is refused as well.
    if (!salt || salt->size() != kSaltBytes) return std::nullopt;
    return Derive(code, *salt);
}

std::string NewSaltHash(const std::string& code) {
    std::vector<unsigned char> salt(kSaltBytes);
    // An empty result tells the caller that no salt or no hash could be made.
    if (RAND_bytes(salt.data(), kSaltBytes) != 1) return "";
    const auto hash = Derive(code, salt);
    return hash ? ToHex(salt.data(), salt.size()) + ":" + *hash : "";
}

std::vector<Entry> ParseEntries(const std::vector<std::string>& items) {
    std::vector<Entry> entries;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::vector<std::string> parts = engine::Split(items[i], ':');
        // Each part is read only if the one before it was good, so a wrong part count or kind
        // leaves all three empty and the one test below catches every case.
        const std::optional<Kind> kind = parts.size() == 3 ? KindOf(parts[0], false) : std::nullopt;
        const auto salt = kind ? FromHex(parts[1]) : std::nullopt;
        const auto hash = salt ? FromHex(parts[2]) : std::nullopt;
        if (!salt || salt->size() != kSaltBytes || !hash || hash->size() != kHashBytes) {
            engine::Debug::LogWarning(std::string(kLocalKey) + ": entry " + std::to_string(i + 1) +
                                      " is not KIND:SALT:HASH; skipped");
            continue;
        }
        // Lower-cased because Match compares hashHex with the output of ToHex character by
        // character.
        entries.push_back({*kind, engine::ToLowerAscii(parts[1]), engine::ToLowerAscii(parts[2])});
    }
    return entries;
}

std::vector<Entry> LocalEntries() { return ParseEntries(engine::Config::GetList(kLocalKey)); }

std::optional<Entry> Match(const std::vector<Entry>& entries, const std::string& typed) {
    std::optional<Entry> found;
    for (const Entry& entry : entries) {
        const auto hash = HashHex(typed, entry.saltHex);
        // The lengths are compared first because CRYPTO_memcmp reads the same number of bytes from
        // both sides. found is tested last, so later entries are still compared after a match
        // while the first match is the one kept.
        if (hash && hash->size() == entry.hashHex.size() &&
            CRYPTO_memcmp(hash->data(), entry.hashHex.data(), hash->size()) == 0 && !found)
            found = entry;
    }
    return found;
}

bool IsUsed(const Entry& entry) { return engine::Prefs::GetInt(UsedKey(entry), 0) != 0; }
void MarkUsed(const Entry& entry) { engine::Prefs::SetInt(UsedKey(entry), 1); }

std::optional<Grant> CheckAnswer(const std::string& number, const std::string& type, const std::string& message) {
    if (message != "success") return std::nullopt;
    int64_t count = 0;
    const std::optional<Kind> kind = KindOf(type, true);
    // The whole range is checked here: "1" and "100000" pass, while "0", "-5" and "100001" are
    // refused.
    if (!kind || !engine::TryParseInt64(number, count) || count < 1 || count > kMaxGrant) {
        engine::Debug::LogWarning("redeem: refused a success of type '" + type + "' and number '" + number + "'");
        return std::nullopt;
    }
    return Grant{*kind, count};
}

bool PendingRequest::TakeAnswer() {
    if (!m_pending) {
        engine::Debug::LogWarning("redeem: an answer came with no request pending; ignored");
        return false;
    }
    // Cleared on the first answer, whether it proves good or bad, so a repeat of the same answer
    // grants nothing.
    m_pending = false;
    return true;
}

// Expects a count already within 1..kMaxGrant; both callers check that before they get here.
bool ApplyGrant(const Grant& grant) {
    ItemManager* items = ItemManager::instance();
    switch (grant.kind) {
        case Kind::Hearts:
            // Saturating, so a large balance stops at the limit instead of wrapping around.
            items->SetHeart(engine::SaturatingAdd32(items->Heart(), grant.count));
            return true;
        case Kind::Golds: {
            int64_t hundredths = 0;
            // Dollars are stored in hundredths: a grant of 5 golds adds 500. The largest grant
            // gives 10,000,000.
            if (!engine::CheckedMul64(grant.count, 100, hundredths)) return false;
            items->SetDollar(engine::SaturatingAdd32(items->Dollar(), hundredths));
            return true;
        }
        case Kind::FreeAds:
            return items->Add_Item(kFreeAdItem, static_cast<uint32_t>(grant.count));
        case Kind::SeasonPass:
            // The count is not used here; a season pass grant adds one pass whatever number came
            // with it.
            return items->Add_Item(items->Get_ItemInfo(std::string(kSeasonPassItem)), 1);
    }
    return false;
}

}  // namespace redeem
