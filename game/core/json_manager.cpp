#include "game/core/json_manager.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "engine/text/datetime.h"
#include "engine/text/text.h"
#include "game/core/json_text.h"

namespace {

constexpr const char* kPasswordKey = "cipher.password";

bool DeclareSettings() {
    static const bool declared = [] {
        // The password is part of the file format: every packaged table and
        // save file is readable only under the one it was written with.
        engine::Config::Define(kPasswordKey, "Qrelbox47",
                               "password of the JSON store's cipher (packaged tables and save files)", true);
        return true;
    }();
    return declared;
}
[[maybe_unused]] const bool s_declared = DeclareSettings();

// Tables this edition reads from plain resources instead of the enciphered
// packaged ones, whatever path or cipher flag the caller asks for.
struct PlainTable {
    std::string_view name;
    std::string_view resource;
    bool logText;
};
constexpr PlainTable kPlainTables[] = {
    {"JsonWebtoonStory_eng.json", "MySelfJson/JsonWebtoonStory_cn", true},
    {"JsonTutorialData_eng.json", "MySelfJson/JsonTutorialData_cn", true},
    {"JsonItemData_eng.json", "MySelfJson/JsonItemData_cn", true},
    {"Json_ShopPackage.json", "MySelfJson/Json_ShopPackage_cn", true},
    {"JsonSeasonPassVote_eng.json", "MySelfJson/JsonSeasonPassVote_cn", true},
    {"JsonPreOutput_eng.json", "MySelfJson/JsonPreOutput_cn", true},
    {"JsonOutput_eng.json", "MySelfJson/JsonOutput_cn", true},
    {"Json_questman_eng.json", "MySelfJson/Json_questMan_cn", false},
    {"Json_questMan_eng", "MySelfJson/Json_questMan_cn", false},
    {"Json_customerCommon_eng.json", "MySelfJson/Json_customerCommon_cn", true},
    {"JsonCustomerInfo_eng.json", "MySelfJson/JsonCustomerInfo_cn", false},
    {"JsonHanaStory_eng.json", "MySelfJson/JsonHanaStory_cn", false},
    {"Json_customer6_eng.json", "MySelfJson/Json_customer6_cn", false},
    {"Json_customer6_Chat_eng.json", "MySelfJson/Json_customer6_Chat_cn", false},
    {"Json_customer6_Story_eng.json", "MySelfJson/Json_customer6_Story_cn", false},
    {"Json_customer7_eng.json", "MySelfJson/Json_customer7_cn", false},
    {"Json_customer7_Chat_eng.json", "MySelfJson/Json_customer7_Chat_cn", false},
    {"Json_customer7_Story_eng.json", "MySelfJson/Json_customer7_Story_cn", true},
    {"Json_customer8_eng.json", "MySelfJson/Json_customer8_cn", true},
    {"Json_customer8_Chat_eng.json", "MySelfJson/Json_customer8_Chat_cn", true},
    {"Json_customer8_Story_eng.json", "MySelfJson/Json_customer8_Story_cn", true},
    {"Json_customer9_eng.json", "MySelfJson/Json_customer9_cn", true},
    {"Json_customer9_Chat_eng.json", "MySelfJson/Json_customer9_Chat_cn", true},
    {"Json_customer9_Story_eng.json", "MySelfJson/Json_customer9_Story_cn", true},
    {"Json_customer10_eng.json", "MySelfJson/Json_customer10_cn", true},
    {"Json_customer10_Chat_eng.json", "MySelfJson/Json_customer10_Chat_cn", true},
    {"Json_customer10_Story_eng.json", "MySelfJson/Json_customer10_Story_cn", true},
    {"Json_customer11_eng.json", "MySelfJson/Json_customer11_cn", true},
    {"Json_customer11_Chat_eng.json", "MySelfJson/Json_customer11_Chat_cn", true},
    {"Json_customer11_Story_eng.json", "MySelfJson/Json_customer11_Story_cn", true},
    {"Json_customer12_eng.json", "MySelfJson/Json_customer12_cn", true},
    {"Json_customer12_Chat_eng.json", "MySelfJson/Json_customer12_Chat_cn", true},
    {"Json_customer12_Story_eng.json", "MySelfJson/Json_customer12_Story_cn", true},
    {"JsonShopData_CurrencyShop.json", "MySelfJson/JsonShopData_CurrencyShop_cn", true},
    {"JsonShopData_DollDeco.json", "MySelfJson/JsonShopData_DollDeco_cn", true},
    {"JsonShopData_Interior.json", "MySelfJson/JsonShopData_Interior_cn", true},
    {"JsonShopData_Materior.json", "MySelfJson/JsonShopData_Materior_cn", true},
    {"JsonShopData_SpecialShop.json", "MySelfJson/JsonShopData_SpecialShop_cn", true},
    {"JsonShopData_SpecialShop_free.json", "MySelfJson/JsonShopData_SpecialShop_free_cn", true},
    {"JsonSimplePopupData.json", "MySelfJson/JsonSimplePopupData_cn", true},
    {"JsonQuest.json", "MySelfJson/JsonQuest_cn", true},
    {"JsonRecipeData.json", "MySelfJson/JsonRecipeData_cn", true},
};

const PlainTable* FindPlainTable(const std::string& name) {
    for (const auto& row : kPlainTables)
        if (row.name == name) return &row;
    return nullptr;
}

// ---- key and IV -------------------------------------------------------------------

using Sha1 = std::array<unsigned char, 20>;

Sha1 Sha1Of(const std::string& bytes) {
    Sha1 out{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, EVP_sha1(), nullptr);
    return out;
}
std::string AsBytes(const Sha1& digest) { return std::string(reinterpret_cast<const char*>(digest.data()), digest.size()); }

struct CipherKey {
    std::array<unsigned char, 32> key;
    std::array<unsigned char, 16> iv;
};

// The older password-derived-bytes scheme the files were made with: PBKDF1
// (SHA-1, 100 rounds, the password's length as salt) extended by hashing a
// counter before the base. The IV re-reads block 0 and skips the tail of
// block 1; that is the format, not a slip.
CipherKey DeriveKey(const std::string& password) {
    const std::string salt = std::to_string(engine::Utf16Length(password));
    Sha1 base = Sha1Of(password + salt);
    for (int i = 1; i < 99; ++i) base = Sha1Of(AsBytes(base));  // 99 rounds; block 0 is the 100th
    const std::string baseBytes = AsBytes(base);
    const Sha1 block0 = Sha1Of(baseBytes);
    const Sha1 block1 = Sha1Of("1" + baseBytes);
    const Sha1 block2 = Sha1Of("2" + baseBytes);
    CipherKey k{};
    std::memcpy(k.key.data(), block0.data(), 20);
    std::memcpy(k.key.data() + 20, block1.data(), 12);
    std::memcpy(k.iv.data(), block0.data() + 8, 8);
    std::memcpy(k.iv.data() + 8, block2.data(), 8);
    return k;
}

// A hundred SHA-1 rounds per derivation: done once per password.
CipherKey KeyFor(const std::string& password) {
    static std::mutex mutex;
    static std::map<std::string, CipherKey> cache;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(password);
    if (it == cache.end()) it = cache.emplace(password, DeriveKey(password)).first;
    return it->second;
}

// ---- AES and Base64 ---------------------------------------------------------------

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::optional<std::string> Aes(const std::string& input, const CipherKey& k, bool encrypt) {
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k.key.data(), k.iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    std::string out(input.size() + 16, '\0');
    int written = 0, last = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return std::nullopt;
    if (EVP_CipherFinal_ex(ctx.get(), dst + written, &last) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(written + last));
    return out;
}

std::string Base64Encode(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// What each byte is in Base64 text: alphabet, padding, skipped white space,
// or anything else.
enum class B64 : unsigned char { Bad, Letter, Pad, Space };
constexpr std::array<B64, 256> kBase64Classes = [] {
    std::array<B64, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = B64::Letter;
    for (int c = 'a'; c <= 'z'; ++c) t[c] = B64::Letter;
    for (int c = '0'; c <= '9'; ++c) t[c] = B64::Letter;
    t['+'] = t['/'] = B64::Letter;
    t['='] = B64::Pad;
    t[' '] = t['\t'] = t['\r'] = t['\n'] = B64::Space;
    return t;
}();

// Standard alphabet with "=" padding; white space is skipped (a file touched
// by an editor may gain a line break). EVP_DecodeBlock alone accepts too much
// and keeps the padding bytes, so the text is checked first.
std::optional<std::string> Base64Decode(const std::string& text) {
    std::string clean;
    clean.reserve(text.size());
    size_t padding = 0;
    for (char ch : text) {
        switch (kBase64Classes[static_cast<unsigned char>(ch)]) {
            case B64::Letter:
                if (padding > 0) return std::nullopt;  // padding only at the end
                clean += ch;
                break;
            case B64::Pad:
                if (++padding > 2) return std::nullopt;
                clean += ch;
                break;
            case B64::Space: break;
            case B64::Bad: return std::nullopt;
        }
    }
    if (clean.size() % 4 != 0) return std::nullopt;
    if (clean.empty()) return std::string();
    std::string out(clean.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0) return std::nullopt;
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

// ---- reading ----------------------------------------------------------------------

using FileState = JsonManager::FileState;
using ReadStatus = JsonManager::ReadStatus;

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Names come from callers and end up in paths: only a plain file name can
// never reach outside the folder it is asked of.
bool PlainFileName(const std::string& name) {
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos &&
           name.find("..") == std::string::npos;
}

bool CheckName(const std::string& name, bool quiet = false) {
    if (PlainFileName(name)) return true;
    if (!quiet)
        engine::Debug::LogError("JsonManager: refused the file name " +
                                Quoted(ReplaceAll(name, std::string(1, '\0'), "\\0")) +
                                ": a store name is a plain file name");
    return false;
}

bool ValidUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        const size_t at = pos;
        if (engine::DecodeUtf8(text, pos) == engine::kReplacementChar && text.substr(at, 3) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

// Base64, then AES under the password. The plain text, or why not. Either
// step failing is the cipher failing: the file may be damaged or written
// under another password, and only what deciphers can be called damaged.
FileState Decipher(const std::string& text, const std::string& password, std::string& plain, std::string& why) {
    auto bytes = Base64Decode(text);
    if (!bytes) {
        why = "not Base64 text";
        return FileState::Undecipherable;
    }
    auto deciphered = Aes(*bytes, KeyFor(password), false);
    if (!deciphered) {
        why = "does not decipher (damaged, or written under another password)";
        return FileState::Undecipherable;
    }
    plain = std::move(*deciphered);
    return FileState::Ok;
}

// Text to tree, deciphering first when asked.
FileState TextToTree(std::string text, bool decipher, engine::Json& out, std::string& why) {
    engine::StripByteOrderMark(text);
    if (decipher) {
        if (text.empty()) {
            why = "empty";
            return FileState::Damaged;
        }
        std::string plain;
        if (FileState s = Decipher(text, JsonManager::CipherPassword(), plain, why); s != FileState::Ok) return s;
        text = std::move(plain);
    }
    if (ParseJsonText(text, out, why)) return FileState::Ok;
    if (!decipher) {
        why = "not JSON: " + why;
        return FileState::Damaged;
    }
    // A wrong key leaves valid padding one time in 256, and noise, not text.
    if (!ValidUtf8(text)) {
        why = "deciphers to bytes that are not text (damaged, or written under another password)";
        return FileState::Undecipherable;
    }
    why = "deciphered text is not JSON: " + why;
    return FileState::Damaged;
}

ReadStatus StatusOf(FileState state) {
    if (state == FileState::Ok) return ReadStatus::Ok;
    if (state == FileState::Missing) return ReadStatus::Missing;
    return ReadStatus::Unreadable;
}

// A file's bytes to one number, to tell a change its stamp cannot show. Every
// write and every look within a tick of one hash the whole file, so four
// words go at once. Each step is one-to-one, so a change of one word always
// changes the result.
std::uint64_t HashOf(std::string_view bytes) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;  // odd: the product is one-to-one
    const auto mix = [](std::uint64_t state, std::uint64_t word) {
        state = (state ^ word) * kMultiplier;
        return state ^ (state >> 29);
    };
    const auto word = [&](std::size_t at, std::size_t length) {
        std::uint64_t w = 0;
        std::memcpy(&w, bytes.data() + at, length);
        return w;
    };
    std::uint64_t lanes[4] = {1, 2, 3, 4};
    std::size_t at = 0;
    for (; bytes.size() - at >= 32; at += 32)
        for (std::size_t lane = 0; lane < 4; ++lane) lanes[lane] = mix(lanes[lane], word(at + 8 * lane, 8));
    std::uint64_t hash = mix(bytes.size(), 0);
    for (std::uint64_t lane : lanes) hash = mix(hash, lane);
    for (; at < bytes.size(); at += 8) hash = mix(hash, word(at, std::min<std::size_t>(8, bytes.size() - at)));
    return hash;
}

std::string WithJsonExtension(const std::string& file) {
    if (file.size() >= 5 && file.compare(file.size() - 5, 5, ".json") == 0) return file;
    return file + ".json";
}

// The node a merge writes into: keys[] from the root, making an object where
// a level is missing or null. Nothing when a level holds something else (a
// list, a text...), which a merge must not replace. Nothing is changed
// before that: a level is only made below the last existing one.
engine::Json* WalkTo(engine::Json& root, const std::vector<std::string>& keys, std::string& why) {
    engine::Json* node = &root;
    for (const auto& key : keys) {
        auto it = node->find(key);
        if (it == node->end() || it->is_null()) {
            engine::Json& made = (*node)[key];
            made = engine::Json::object();
            node = &made;
        } else if (it->is_object()) {
            node = &*it;
        } else {
            why = Quoted(key) + " holds " + std::string(it->type_name()) + ", not an object";
            return nullptr;
        }
    }
    return node;
}

// The value as the file will hold it once written and read back (a NaN as
// null, bad UTF-8 replaced, numbers of the kind the parser gives), so the
// tree the store keeps is the file's to the last bit. False, with `why`,
// when written at `level` it would nest too deep to read back.
bool AsWritten(const engine::Json& value, std::size_t level, engine::Json& out, std::string& why) {
    if (level + JsonDepth(value) > kMaxJsonDepth) {
        why = "the value nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    return ParseJsonText(JsonManager::DumpCompact(value), out, why);
}

}  // namespace

ENGINE_REGISTER(JsonManager) { t.Field("m_strPath", &JsonManager::m_strPath); }

// ---- the cipher -------------------------------------------------------------------

std::string JsonManager::CipherPassword() {
    DeclareSettings();
    return engine::Config::Get(kPasswordKey);
}

std::string JsonManager::EncryptionString(const std::string& plainText) {
    return EncryptionString(plainText, CipherPassword());
}

std::string JsonManager::EncryptionString(const std::string& plainText, const std::string& password) {
    auto cipher = Aes(plainText, KeyFor(password), true);
    // Only an OpenSSL fault fails here; "" never reads back as a tree, so no
    // caller can mistake it for the data.
    return cipher ? Base64Encode(*cipher) : std::string();
}

std::optional<std::string> JsonManager::DecryptionString(const std::string& cipherText, std::string* error) {
    return DecryptionString(cipherText, CipherPassword(), error);
}

std::optional<std::string> JsonManager::DecryptionString(const std::string& cipherText, const std::string& password,
                                                         std::string* error) {
    if (cipherText.empty()) return std::string();
    std::string plain, why;
    if (Decipher(cipherText, password, plain, why) == FileState::Ok) return plain;
    if (error) *error = why;
    return std::nullopt;
}

std::string JsonManager::DumpCompact(const engine::Json& tree) { return CompactJsonText(tree); }

// ---- reading ----------------------------------------------------------------------

void JsonManager::Awake() {
    const std::string saves = engine::Application::persistentDataPath() + "/Json";
    for (const std::string& name : RemoveUnfinishedWrites(saves))
        engine::Debug::LogWarning("JsonManager: removed " + name + " in " + saves +
                                  ", left by a write that did not finish");
}

std::optional<engine::Json> JsonManager::Get_JsonData(const std::string& name, bool isEncryption) const {
    return Get_JsonData(name, m_strPath, isEncryption);
}

std::optional<engine::Json> JsonManager::Get_JsonData(const std::string& name, const std::string& path,
                                                      bool isEncryption) const {
    engine::Json tree;
    if (Read_File(name, path, isEncryption, tree) != ReadStatus::Ok) return std::nullopt;
    return tree;
}

JsonManager::ReadStatus JsonManager::Read_File(const std::string& name, const std::string& path, bool isEncryption,
                                               engine::Json& out) const {
    std::string why;
    return StatusOf(Load(name, path, isEncryption, &out, why, false));
}

JsonManager::FileState JsonManager::Peek_File(const std::string& name, const std::string& path, bool isEncryption,
                                              engine::Json* out, std::string* why) const {
    std::string reason;
    const FileState state = Load(name, path, isEncryption, out, reason, true);
    if (why) *why = reason;
    return state;
}

JsonManager::FileState JsonManager::Load(const std::string& name, const std::string& path, bool isEncryption,
                                         engine::Json* out, std::string& why, bool quiet) const {
    if (!CheckName(name, quiet)) {
        why = "not a plain file name";
        return FileState::BadName;
    }
    // A packaged resource: a plain table of the list, or under "Json".
    const PlainTable* row = FindPlainTable(name);
    if (row || path == "Json") {
        if (!row) engine::Debug::Log("_strJsonName:" + name);
        const std::string resource = row ? std::string(row->resource) : "Json/" + ReplaceAll(name, ".json", "");
        auto text = engine::Resources::LoadText(resource);
        if (!text) {
            why = "missing";
            if (!quiet) engine::Debug::LogWarning("JsonManager: table resource " + Quoted(resource) + " is missing");
            return FileState::Missing;
        }
        if (row && row->logText) engine::Debug::Log(*text);
        engine::Json tree;
        const FileState state = TextToTree(std::move(*text), !row && isEncryption, tree, why);
        if (state == FileState::Ok && out) *out = std::move(tree);
        if (state != FileState::Ok && !quiet)
            engine::Debug::LogError("JsonManager: table resource " + Quoted(resource) + " is unreadable: " + why);
        return state;
    }

    engine::Debug::Log("_strJsonName:" + name);
    const Loaded loaded = LoadSaveFile(path + "/" + name, isEncryption, why);
    if (loaded.file == &m_beside) {
        // Read beside a held tree: handed over, not kept.
        if (out) *out = std::move(m_beside.tree);
        m_beside = CachedFile{};
    } else if (loaded.state == FileState::Ok && out) {
        *out = loaded.file->tree;
    }
    if (!quiet) LogRead(name, path, loaded.state, why);
    return loaded.state;
}

void JsonManager::LogRead(const std::string& name, const std::string& path, FileState state,
                          const std::string& why) const {
    const std::string what = "JsonManager: " + Quoted(name) + " in " + path;
    switch (state) {
        case FileState::Ok:
        case FileState::Missing: break;  // a missing save file is an ordinary first run
        case FileState::NotAFile: engine::Debug::LogError(what + " is not read: " + why + "; left as it is"); break;
        case FileState::IoError:
            engine::Debug::LogError(what + " cannot be read (I/O error: " + why + "); left as it is");
            break;
        default: engine::Debug::LogError(what + " is unreadable: " + why); break;
    }
}

JsonManager::Loaded JsonManager::LoadSaveFile(const std::string& fullPath, bool decipher, std::string& why) const {
    auto kept = m_files.find(fullPath);
    CachedFile* file = kept == m_files.end() ? nullptr : &kept->second;
    std::optional<FileContent> now;
    if (file && file->deciphered == decipher && file->standing == Standing::File) {
        now = ChangedFile(*file, fullPath);
        if (!now) return {FileState::Ok, file};
    } else {
        now = ReadRegularFile(fullPath);
    }
    return KeepRead(fullPath, decipher, std::move(*now), why, file && file->held);
}

std::optional<FileContent> JsonManager::ChangedFile(CachedFile& file, const std::string& fullPath) const {
    if (file.settled) {
        const FileLook look = LookAtFile(fullPath);
        if (look.found == FileFound::Regular && look.stamp == file.stamp) return std::nullopt;
        if (look.found != FileFound::Regular) return FileContent{look, {}};
    }
    // Changed too recently for the stamp to show another change: the bytes must.
    FileContent content = ReadRegularFile(fullPath);
    if (!file.settled && content.found == FileFound::Regular && content.stamp == file.stamp &&
        HashOf(content.bytes) == file.bytesHash) {
        file.settled = !ChangedTooRecentlyToTell(file.stamp);
        return std::nullopt;
    }
    return content;
}

JsonManager::Loaded JsonManager::KeepRead(const std::string& fullPath, bool decipher, FileContent&& content,
                                          std::string& why, bool beside) const {
    if (!beside) Forget(fullPath);
    m_unreachable.erase(fullPath);
    switch (content.found) {
        case FileFound::Missing: return {FileState::Missing};
        case FileFound::NotRegular: why = content.why; return {FileState::NotAFile};
        case FileFound::Unreachable:
            why = content.why;
            m_unreachable.insert(fullPath);
            return {FileState::IoError};
        case FileFound::Regular: break;
    }
    CachedFile file;
    file.stamp = content.stamp;
    file.bytesHash = HashOf(content.bytes);
    file.settled = !ChangedTooRecentlyToTell(content.stamp);
    file.deciphered = decipher;
    const FileState state = TextToTree(std::move(content.bytes), decipher, file.tree, why);
    if (state != FileState::Ok) return {state};
    CachedFile& kept = beside ? m_beside : m_files[fullPath];
    kept = std::move(file);
    return {FileState::Ok, &kept};
}

// A held tree is the game's and stays.
void JsonManager::Forget(const std::string& fullPath) const {
    m_unreachable.erase(fullPath);
    auto kept = m_files.find(fullPath);
    if (kept != m_files.end() && !kept->second.held) m_files.erase(kept);
}

JsonManager::CachedFile* JsonManager::HeldFile(const std::string& fullPath) const {
    auto kept = m_files.find(fullPath);
    return kept != m_files.end() && kept->second.held ? &kept->second : nullptr;
}

bool JsonManager::KeepWritten(CachedFile& file, const std::string& fullPath, const std::string& cipher) const {
    const FileLook look = LookAtFile(fullPath);
    if (look.found != FileFound::Regular) return false;
    file.stamp = look.stamp;
    file.bytesHash = HashOf(cipher);
    file.settled = false;
    file.standing = Standing::File;
    return true;
}

// ---- writing ----------------------------------------------------------------------

bool JsonManager::Save(const std::string& file, const engine::Json& object) const {
    return Save(file, object, m_strPath);
}

bool JsonManager::Save(const std::string& file, const engine::Json& object, const std::string& path) const {
    if (!CheckName(file)) return false;
    const std::string name = WithJsonExtension(file);
    if (JsonDepth(object) > kMaxJsonDepth) {
        engine::Debug::LogError("JsonManager: " + Quoted(name) + " not saved: it nests deeper than " +
                                std::to_string(kMaxJsonDepth) + " levels and could not be read back");
        return false;
    }
    // What a later read parses from the file is kept only once read. A held
    // tree stays the game's; its holder finds the file changed.
    Forget(path + "/" + name);
    return WriteTree(name, path, object, nullptr);
}

bool JsonManager::WriteTree(const std::string& name, const std::string& path, const engine::Json& tree,
                            std::string* cipherOut, std::size_t cipherBefore) const {
    // Base64 takes four bytes for three; the cipher adds at most a block.
    std::string cipher = EncryptionString(CompactJsonText(tree, cipherBefore / 4 * 3));
    if (cipher.empty()) {
        engine::Debug::LogError("JsonManager: " + Quoted(name) + " not saved: the cipher failed");
        return false;
    }
    std::string error;
    if (!engine::files::WriteAllAtomic(path + "/" + name, cipher, &error)) {
        engine::Debug::LogError("JsonManager: " + Quoted(name) + " not saved, the old file stays: " + error);
        return false;
    }
    if (cipherOut) *cipherOut = std::move(cipher);
    return true;
}

bool JsonManager::Commit(const std::string& name, const std::string& path, CachedFile& entry) const {
    const std::string full = path + "/" + name;
    std::string cipher;
    const bool written = WriteTree(name, path, entry.tree, &cipher, entry.stamp.size);
    // A copy beside a held tree is not kept: the holder finds the file changed.
    if (&entry == &m_beside) {
        m_beside = CachedFile{};
        return written;
    }
    if (!written || !KeepWritten(entry, full, cipher))
        Forget(full);  // the tree was changed for a file that did not change
    return written;
}

std::optional<std::string> JsonManager::Set_Aside(const std::string& file, const std::string& path) const {
    if (!CheckName(file)) return std::nullopt;
    const std::string full = path + "/" + file;
    CachedFile* held = HeldFile(full);
    // A held tree is never written over a file that could not be moved.
    auto unmoved = [held]() -> std::optional<std::string> {
        if (held) held->standing = Standing::Unknown;
        return std::nullopt;
    };
    // Not the file's fault, so not to be taken for damage.
    if (m_unreachable.count(full) || LookAtFile(full).found != FileFound::Regular || ::access(full.c_str(), R_OK) != 0)
        return unmoved();
    Forget(full);
    const std::string target = engine::files::DamagedCopyPath(full);
    if (!engine::files::Rename(full, target)) return unmoved();
    engine::files::SyncFolder(path);
    if (held) held->standing = Standing::NoFile;
    return target;
}

JsonManager::MergeStart JsonManager::LoadForMerge(const std::string& file, const std::string& path,
                                                  CachedFile*& entry) const {
    engine::Debug::Log("_strJsonName:" + file);
    std::string why;
    const Loaded loaded = LoadSaveFile(path + "/" + file, true, why);
    const std::string what = "JsonManager: " + Quoted(file) + " in " + path;
    switch (loaded.state) {
        case FileState::Missing: return MergeStart::Missing;
        case FileState::Ok:
            if (loaded.file->tree.is_object()) {
                entry = loaded.file;
                // A held tree changes only through its holder.
                if (entry->held) {
                    m_beside = *entry;
                    m_beside.held = false;
                    entry = &m_beside;
                }
                return MergeStart::Ok;
            }
            why = "holds " + std::string(loaded.file->tree.type_name()) + ", not an object";
            break;
        case FileState::NotAFile:
            engine::Debug::LogError(what + " is not read: " + why + "; left as it is, nothing written");
            return MergeStart::Failed;
        case FileState::IoError:
            engine::Debug::LogError(what + " cannot be read (I/O error: " + why + "); left as it is, nothing written");
            return MergeStart::Failed;
        default: break;
    }
    // Writing the one pair over it would lose everything else the player had.
    if (auto moved = Set_Aside(file, path))
        engine::Debug::LogError(what + " is unreadable (" + why + "); kept as " + *moved + ", nothing written");
    else
        engine::Debug::LogError(what + " is unreadable (" + why +
                                ") and could not be moved aside; left as it is, nothing written");
    return MergeStart::Failed;
}

bool JsonManager::Write(const std::string& file, const std::string& path, const engine::Json& object,
                        const std::vector<std::string>& keys) const {
    // The name as Save writes it, so the merge reads the file it replaces.
    if (!CheckName(file)) return false;
    const std::string name = WithJsonExtension(file);
    if (!object.is_object() || object.empty()) {
        engine::Debug::LogError("JsonManager: merge into " + Quoted(name) + " without a pair to write");
        return false;
    }
    auto last = std::prev(object.end());
    std::string why;
    engine::Json value;
    if (!AsWritten(last.value(), keys.size() + 1, value, why)) {
        engine::Debug::LogError("JsonManager: merge into " + Quoted(name) + " refused: " + why);
        return false;
    }
    CachedFile* entry = nullptr;
    switch (LoadForMerge(name, path, entry)) {
        case MergeStart::Failed: return false;
        case MergeStart::Missing: return Save(name, object, path);
        case MergeStart::Ok: break;
    }
    engine::Json* node = WalkTo(entry->tree, keys, why);
    if (!node) {
        engine::Debug::LogError("JsonManager: merge into " + Quoted(name) + " refused: " + why);
        return false;
    }
    (*node)[last.key()] = std::move(value);
    return Commit(name, path, *entry);
}

bool JsonManager::Write(const std::string& file, const std::string& path, const std::string& key,
                        const engine::Json& object, const std::vector<std::string>& keys) const {
    if (!CheckName(file)) return false;
    const std::string name = WithJsonExtension(file);
    auto member = object.find(key);
    if (!object.is_object() || member == object.end()) {
        engine::Debug::LogError("JsonManager: merge into " + Quoted(name) + " without a value under " + Quoted(key));
        return false;
    }
    std::string why;
    engine::Json value;
    if (!AsWritten(*member, keys.size() + 1, value, why)) {
        engine::Debug::LogError("JsonManager: merge into " + Quoted(name) + " refused: " + why);
        return false;
    }
    CachedFile* entry = nullptr;
    CachedFile fresh;
    fresh.tree = engine::Json::object();
    switch (LoadForMerge(name, path, entry)) {
        case MergeStart::Failed: return false;
        case MergeStart::Missing: entry = &fresh; break;
        case MergeStart::Ok: break;
    }
    engine::Json* node = WalkTo(entry->tree, keys, why);
    if (!node) {
        engine::Debug::LogError("JsonManager: merge into " + Quoted(name) + " refused: " + why);
        return false;
    }
    (*node)[key] = std::move(value);
    return entry == &fresh ? WriteTree(name, path, fresh.tree, nullptr) : Commit(name, path, *entry);
}

// ---- the save files the game holds -------------------------------------------------

JsonManager::Holding JsonManager::Hold(const std::string& name, const std::string& path, const Adopt& adopt) {
    if (!CheckName(name)) return {Held::Stuck, {}};
    const std::string full = path + "/" + name;
    if (HeldFile(full)) return {Held::Unchanged, {}};
    engine::Debug::Log("_strJsonName:" + name);
    std::string why;
    const Loaded loaded = LoadSaveFile(full, true, why);  // what a peek at start-up read, when it did
    LogRead(name, path, loaded.state, why);
    if (loaded.state == FileState::Ok && loaded.file->tree.is_object()) {
        loaded.file->held = true;
        loaded.file->standing = adopt && adopt(loaded.file->tree) ? Standing::Ahead : Standing::File;
        return {Held::Read, {}};
    }
    CachedFile& held = m_files[full] = CachedFile{};
    held.held = true;
    held.deciphered = true;
    held.tree = engine::Json::object();
    if (loaded.state == FileState::Missing) {
        held.standing = Standing::NoFile;
        return {Held::Missing, {}};
    }
    // There but not a save document: its bytes are kept for the player.
    std::optional<std::string> aside = Set_Aside(name, path);
    return aside ? Holding{Held::SetAside, *aside} : Holding{Held::Stuck, {}};
}

void JsonManager::Hold_Over(const std::string& name, const std::string& path, engine::Json tree) {
    if (!CheckName(name)) return;
    const std::string full = path + "/" + name;
    const FileContent now = ReadRegularFile(full);
    CachedFile& held = m_files[full] = CachedFile{};
    held.held = true;
    held.deciphered = true;
    held.tree = std::move(tree);
    switch (now.found) {
        case FileFound::Regular:
            held.stamp = now.stamp;
            held.bytesHash = HashOf(now.bytes);
            held.settled = !ChangedTooRecentlyToTell(now.stamp);
            held.standing = Standing::Ahead;
            break;
        case FileFound::Missing: held.standing = Standing::NoFile; break;
        default: held.standing = Standing::Unknown; break;
    }
}

engine::Json* JsonManager::Held_Tree(const std::string& name, const std::string& path) {
    CachedFile* held = HeldFile(path + "/" + name);
    return held ? &held->tree : nullptr;
}

JsonManager::Holding JsonManager::Refresh_Held(const std::string& name, const std::string& path, const Adopt& adopt) {
    const std::string full = path + "/" + name;
    CachedFile* held = HeldFile(full);
    if (!held) return {Held::Stuck, {}};
    const bool wasThere = held->standing == Standing::File || held->standing == Standing::Ahead;
    std::optional<FileContent> now = wasThere ? ChangedFile(*held, full) : ReadRegularFile(full);
    if (!now) return {Held::Unchanged, {}};
    if (now->found == FileFound::Missing) {
        held->standing = Standing::NoFile;
        return {wasThere ? Held::Gone : Held::Missing, {}};
    }
    // Changed behind the game's back: that content is what the game goes on from.
    engine::Debug::Log("_strJsonName:" + name);
    std::string why;
    const Loaded loaded = KeepRead(full, true, std::move(*now), why, true);
    LogRead(name, path, loaded.state, why);
    if (loaded.state == FileState::Ok && loaded.file->tree.is_object()) {
        *held = std::move(*loaded.file);
        held->held = true;
        held->standing = adopt && adopt(held->tree) ? Standing::Ahead : Standing::File;
        return {Held::Read, {}};
    }
    std::optional<std::string> aside = Set_Aside(name, path);
    return aside ? Holding{Held::SetAside, *aside} : Holding{Held::Stuck, {}};
}

// The tree is not measured for depth as Save does: it was read no deeper than
// a file can be, and the game's records below it are a few levels.
bool JsonManager::Write_Held(const std::string& name, const std::string& path) {
    const std::string full = path + "/" + name;
    CachedFile* held = HeldFile(full);
    if (!held) return false;
    std::string cipher;
    if (!WriteTree(name, path, held->tree, &cipher, held->stamp.size)) return false;
    if (!KeepWritten(*held, full, cipher)) held->standing = Standing::Unknown;
    return true;
}

bool JsonManager::Rename_Held(const std::string& from, const std::string& to, const std::string& path) {
    if (!CheckName(from) || !CheckName(to)) return false;
    const std::string source = path + "/" + from, target = path + "/" + to;
    if (!engine::files::Rename(source, target)) return false;
    m_files.erase(target);
    m_unreachable.erase(target);
    auto node = m_files.extract(source);
    if (node.empty()) return true;
    node.key() = target;
    CachedFile& moved = m_files.insert(std::move(node)).position->second;
    // A rename moves the file's times, not its bytes.
    const FileLook look = LookAtFile(target);
    if ((moved.standing == Standing::File || moved.standing == Standing::Ahead) && look.found == FileFound::Regular) {
        moved.stamp = look.stamp;
        moved.settled = false;
    } else {
        moved.standing = Standing::Unknown;
    }
    return true;
}
