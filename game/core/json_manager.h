#pragma once
// The JSON store: the only way the game reads its data tables and reads and
// writes its save files. Tables and saves are whole JSON documents; the
// packaged tables and every save file are Base64 text of an AES-256-CBC
// cipher text whose key and IV come from one password (setting
// "cipher.password"). A fixed list of table names is served from plain
// resources under "MySelfJson/" instead.
//
// Writes are merges: change one value at a path of keys in the file's tree,
// encipher the whole tree and replace the file atomically (temporary file,
// flush, rename, folder synced). The store keeps the tree of each save file it
// read or wrote and goes back to the file only when the file changed on disk
// since (another file, size, times; bytes too while the times cannot tell).
// The save manager's files are held here the same way: one tree per file,
// which the game reads and changes in place and the store writes (Hold).
//
// How it fails: a file name that is not a plain name ("/", "\\", "..", NUL)
// is refused with a log line. A file that exists but cannot be read (damaged,
// truncated, another password, nested deeper than kMaxJsonDepth) is never
// written over: a merge moves it aside as "<name>.damaged-<yyyyMMddHHmmss>"
// and fails. A file that cannot be reached (folder missing, no permission, a
// disk error) or that is not a regular file (a FIFO, a device, a folder) is
// neither read nor moved: the call fails with one log line. Temporary files
// of writes killed before their rename are removed when the store starts.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/json.h"
#include "game/core/singleton.h"
#include "game/core/store_files.h"

class JsonManager : public Singleton<JsonManager> {
    ENGINE_COMPONENT(JsonManager, engine::Component)
public:
    enum class ReadStatus { Ok, Missing, Unreadable };
    // Why a read gave what it gave, finer than ReadStatus.
    enum class FileState {
        Ok,              // read and parsed
        Missing,         // no such file or resource (a save file's folder is there)
        Undecipherable,  // there, but the cipher fails (not Base64, bad length or padding, noise out):
                         // damaged, or written under another password
        Damaged,         // plain or deciphered, but not JSON (or nested too deep)
        NotAFile,        // a folder, FIFO or device stands where the file should be
        IoError,         // cannot be reached: folder missing or not a folder, no permission, a disk error
        BadName,         // refused: not a plain file name
    };

    void Awake() override;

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
    // The same read again, telling why a file does not read, and silent: no
    // log line, nothing changed or moved. So a caller can ask of every save
    // file before it touches any whether they all fail to decipher (the wrong
    // cipher.password) rather than one being damaged. `out` (when given) is
    // set only on Ok; `why` (when given) says what failed.
    FileState Peek_File(const std::string& name, const std::string& path, bool isEncryption,
                        engine::Json* out = nullptr, std::string* why = nullptr) const;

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
    // or nothing when the file could not be moved. Only a regular file that
    // can be read is moved: one whose last read was an I/O error, or a FIFO,
    // device or folder, stays where it is.
    std::optional<std::string> Set_Aside(const std::string& file, const std::string& path) const;

    // ---- the save files the game holds ------------------------------------
    // The save manager's files, each held as one deciphered tree with the
    // stamp of the file it stands for. The game reads the held tree and
    // changes it in place, then has it written (Write_Held) or undoes its
    // change. A held tree is the game's: it stays when its file goes away or
    // is set aside, so the game can write it back, and other reads and merges
    // use it only while it is what the file holds, never replacing or
    // dropping it. Names are taken as given (no ".json" appended).
    enum class Held {
        Unchanged,  // the file is as the tree was last read or written
        Read,       // read from the file (first use, or it changed on disk): the tree is its content
        Missing,    // no file: the tree (a first use's empty object) is for one to be written
        Gone,       // the file the tree was read or written as is no more: the tree stands for it
        SetAside,   // the file did not read as an object and was moved aside; the tree stays
        Stuck,      // the file does not read and could not be moved aside: nothing may be written over it
    };
    struct Holding {
        Held held = Held::Unchanged;
        std::string aside;  // SetAside: where the file's bytes are now
        bool onDisk() const { return held == Held::Unchanged || held == Held::Read; }
    };
    // Puts a tree read from the file in the shape the game keeps it in; true
    // when it changed it (the held tree is then no longer what the file holds).
    using Adopt = std::function<bool(engine::Json&)>;

    // First use of a file: holds its tree when it reads as a JSON object,
    // else an empty object. A file that does not read gets the log line a
    // read gives (Read_File) and is set aside.
    Holding Hold(const std::string& name, const std::string& path, const Adopt& adopt = {});
    // Holds `tree` for the file, to be written over whatever it holds now.
    void Hold_Over(const std::string& name, const std::string& path, engine::Json tree);
    // The held tree, or nothing before the file is held.
    engine::Json* Held_Tree(const std::string& name, const std::string& path);
    // Brings the held tree up to the file, before a write or a read that must
    // see changes made behind the game's back: a file changed on disk is read
    // (set aside when it does not read). Logs as Hold.
    Holding Refresh_Held(const std::string& name, const std::string& path, const Adopt& adopt = {});
    // Writes the held tree as the file. False (and a log line) when it could
    // not be written: the file stays as it was, and so does the held tree.
    bool Write_Held(const std::string& name, const std::string& path);
    // Renames a held file and its tree with it; false when the file could not
    // be renamed.
    bool Rename_Held(const std::string& from, const std::string& to, const std::string& path);

    // The data path of the packaged tables.
    std::string m_strPath = "Json";

private:
    // What a held tree stands for; a cached one always stands for its file.
    enum class Standing {
        File,     // what the file of `stamp` holds, to the last bit
        Ahead,    // changed since the file of `stamp` was read (or never read from it): written over it
        NoFile,   // a file to be written where there is none
        Unknown,  // over a file that does not read: that file is read again before anything is written
    };
    // A save file's tree as the store last read or wrote it.
    struct CachedFile {
        FileStamp stamp;
        std::uint64_t bytesHash = 0;  // of the file's bytes, for the changes a stamp cannot show
        bool settled = false;       // old enough that its stamp alone tells a change
        bool deciphered = false;
        bool held = false;  // the game's (Hold)
        Standing standing = Standing::File;
        engine::Json tree;
    };
    struct Loaded {
        FileState state = FileState::Missing;
        CachedFile* file = nullptr;  // on Ok; valid until the cache next changes
    };

    FileState Load(const std::string& name, const std::string& path, bool isEncryption, engine::Json* out,
                   std::string& why, bool quiet) const;
    void LogRead(const std::string& name, const std::string& path, FileState state, const std::string& why) const;
    Loaded LoadSaveFile(const std::string& fullPath, bool decipher, std::string& why) const;
    // Nothing while the file is still the one `file` was read from or
    // written as; otherwise what stands there now, read whole when regular.
    std::optional<FileContent> ChangedFile(CachedFile& file, const std::string& fullPath) const;
    // What a read found, kept when it is a tree: as the file's cache entry,
    // or beside a held tree, which it never replaces.
    Loaded KeepRead(const std::string& fullPath, bool decipher, FileContent&& content, std::string& why,
                    bool beside) const;
    void Forget(const std::string& fullPath) const;
    CachedFile* HeldFile(const std::string& fullPath) const;
    // The entry now holds what was just written as the file (`cipher`).
    bool KeepWritten(CachedFile& file, const std::string& fullPath, const std::string& cipher) const;

    enum class MergeStart { Ok, Missing, Failed };
    // The entry a merge changes: cached, or a copy beside a held tree; on
    // Failed the file was unreadable and has been set aside (or could not
    // be), or could not be reached, and nothing must be written.
    MergeStart LoadForMerge(const std::string& file, const std::string& path, CachedFile*& entry) const;
    // Writes the entry's tree (changed) as the file and keeps it.
    bool Commit(const std::string& file, const std::string& path, CachedFile& entry) const;
    // `cipherBefore`: the file's size the last time, which the new text is
    // expected to be near.
    bool WriteTree(const std::string& file, const std::string& path, const engine::Json& tree, std::string* cipherOut,
                   std::size_t cipherBefore = 0) const;

    mutable std::unordered_map<std::string, CachedFile> m_files;  // by full path
    mutable std::unordered_set<std::string> m_unreachable;        // last read was an I/O error
    // A held file's content when it is not the held tree (changed on disk,
    // or a merge's copy), dropped once used.
    mutable CachedFile m_beside;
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
