#pragma once
// The JSON store: the only way the game reads its data tables and reads and
// writes its save files. Tables and saves are whole JSON documents; the
// packaged tables and every save file are Base64 text of an AES-256-CBC
// cipher text whose key and IV come from one password (setting
// "cipher.password"). A fixed list of table names is served from plain
// resources under "MySelfJson/" instead.
//
// Writes are merges: load the whole file, change one value at a path of keys,
// encipher the whole tree and replace the file atomically. A file that exists
// but cannot be read (damaged, truncated, another password) is never written
// over: a merge moves it aside as "<name>.damaged-<yyyyMMddHHmmss>" and fails.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "game/core/singleton.h"

class JsonManager : public Singleton<JsonManager> {
    ENGINE_COMPONENT(JsonManager, engine::Component)
public:
    enum class ReadStatus { Ok, Missing, Unreadable };

    // ---- reading ----------------------------------------------------------
    // The tree of a table or file, or nothing when it is missing or unreadable.
    std::optional<engine::Json> Get_JsonData(const std::string& name, bool isEncryption) const;
    // path "Json": the packaged resource "Json/<name without .json>"; any other
    // path: the file path + "/" + name. Names of the plain-table list read
    // their "MySelfJson/..._cn" resource whatever the path, never deciphered.
    std::optional<engine::Json> Get_JsonData(const std::string& name, const std::string& path, bool isEncryption) const;
    // The same read, telling a missing source from one that is there but does
    // not read (so the save manager never takes a damaged save for a first run).
    // `out` is set only on Ok. Reading never changes or moves anything.
    ReadStatus Read_File(const std::string& name, const std::string& path, bool isEncryption, engine::Json& out) const;

    // ---- the cipher (no engine needed) ------------------------------------
    // Base64 of the AES cipher text of the UTF-8 bytes; the same text always
    // gives the same cipher text. The password is the setting
    // "cipher.password" (outside an engine: CAFE_CIPHER_PASSWORD or built-in).
    static std::string EncryptionString(const std::string& plainText);
    static std::string EncryptionString(const std::string& plainText, const std::string& password);
    // "" gives "". Nothing for text that is not Base64 or does not decipher
    // under the password; `error` then says which.
    static std::optional<std::string> DecryptionString(const std::string& cipherText, std::string* error = nullptr);
    static std::optional<std::string> DecryptionString(const std::string& cipherText, const std::string& password,
                                                       std::string* error);
    static std::string CipherPassword();
    // Compact JSON text as every file is written; invalid UTF-8 in strings is
    // replaced rather than thrown on.
    static std::string DumpCompact(const engine::Json& tree);

    // ---- writing ----------------------------------------------------------
    // Replaces path + "/" + file (".json" appended when the name lacks it) by
    // the enciphered compact text of the object. False (and a log line) when
    // the file could not be written; the old content then stays.
    bool Save(const std::string& file, const engine::Json& object, const std::string& path) const;
    bool Save(const std::string& file, const engine::Json& object) const;

    // General merge: the last pair of `object` is set in the node reached by
    // keys[] (missing or null levels become objects). A missing file becomes
    // `object` itself, all its pairs at the top level. False, with the file
    // untouched or set aside, when it is unreadable or cannot be written.
    bool Write(const std::string& file, const std::string& path, const engine::Json& object,
               const std::vector<std::string>& keys) const;
    // Note-book merge: object[key] is set under `key` in the node reached by
    // keys[]. A missing file starts from "{}".
    bool Write(const std::string& file, const std::string& path, const std::string& key, const engine::Json& object,
               const std::vector<std::string>& keys) const;

    // Moves an unreadable file out of the way, keeping its bytes; the new path,
    // or nothing when the file could not be moved.
    std::optional<std::string> Set_Aside(const std::string& file, const std::string& path) const;

    // The data path of the packaged tables.
    std::string m_strPath = "Json";

private:
    enum class MergeStart { Ok, Missing, Failed };
    // Reads the file a merge rewrites; on Failed the file was unreadable and
    // has been set aside (or could not be), and nothing must be written.
    MergeStart LoadForMerge(const std::string& file, const std::string& path, engine::Json& tree) const;
};

// Record-to-JSON converters that the game declares but does not use.
class JsonData {
public:
    virtual ~JsonData() = default;
    virtual engine::Json DataParse_To_Json(const JsonData& data, bool& ok) const = 0;
    std::string m_strKey;
};

class JsonData_Save : public JsonData {
public:
    engine::Json DataParse_To_Json(const JsonData& data, bool& ok) const override {
        ok = false;
        return engine::Json::object();
    }
};
