// cafe-save: enciphers and deciphers the JSON store's files, for maintainers
// and for the build, which makes the packaged enciphered tables from their
// plain sources. Runs without an engine; the password is CAFE_CIPHER_PASSWORD
// or the built-in one.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/text/text.h"
#include "game/core/json_manager.h"
#include "game/core/json_text.h"
#include "game/ui/options/option_redeem.h"

namespace {

const char* kUsage =
    "usage: cafe-save encode [FILE] [-o OUT]\n"
    "       cafe-save decode [FILE] [-o OUT]\n"
    "       cafe-save redeem-hash CODE\n"
    "  encode  reads JSON text (FILE or standard input) and prints the store's cipher\n"
    "          text of its compact form (Base64 of AES-256-CBC)\n"
    "  decode  reads cipher text (FILE or standard input) and prints compact JSON\n"
    "  redeem-hash  prints a fresh SALT:HASH of a gift code for setting redeem.local\n"
    "          (KIND:SALT:HASH entries; keep the code itself out of the repository)\n"
    "  -o OUT  writes the result to OUT instead, exactly as the store keeps it\n"
    "          (no line break), replacing OUT in one step\n"
    "  --help  this text\n"
    "The password is the setting cipher.password: CAFE_CIPHER_PASSWORD in the\n"
    "environment, else the built-in one. Bad input: one line on standard error, exit 1.\n";

// Status 2 means the command line itself was wrong, with the usage text to help; InputError's
// status 1 means the command was understood but its input or work failed.
int UsageError(const std::string& message) {
    std::cerr << "cafe-save: " << message << "\n" << kUsage;
    return 2;
}

int InputError(const std::string& message) {
    std::cerr << "cafe-save: " << message << "\n";
    return 1;
}

// An empty name means standard input, which is also what main makes of "-". No value means the
// read failed; empty text is still a successful read, left for the caller to judge.
std::optional<std::string> ReadInput(const std::string& file) {
    if (!file.empty()) return engine::files::ReadAll(file);
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    if (std::cin.bad()) return std::nullopt;
    return text;
}

// The code comes from the command line only, so it never lands in a file.
int RedeemHash(const std::vector<std::string>& args) {
    // args[0] is the command word itself, so one CODE makes two entries.
    if (args.size() != 2 || args[1].empty()) return UsageError("redeem-hash needs one CODE");
    const std::string saltHash = redeem::NewSaltHash(args[1]);
    if (saltHash.empty()) return InputError("the hash failed");
    std::cout << saltHash << "\n";
    return std::cout ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // This has to come before anything reads a setting, or CAFE_CIPHER_PASSWORD would not be found
    // under its prefix.
    engine::Config::SetEnvironmentPrefix("CAFE_");
    std::vector<std::string> args(argv + 1, argv + argc);
    // Taken before the option loop, so the code is never read as an option: "redeem-hash --help"
    // hashes the text "--help".
    if (!args.empty() && args[0] == "redeem-hash") return RedeemHash(args);
    std::string command, input, output;
    // Kept apart from the name, so that -o with an empty name still counts as a request for a file
    // and does not fall back to standard output.
    bool haveOutput = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "-o" || a == "--output") {
            if (i + 1 >= args.size()) return UsageError(a + " needs a file");
            // The next word is taken whatever it looks like, even with a leading dash; when -o is
            // repeated, the last one wins.
            output = args[++i];
            haveOutput = true;
        } else if (command.empty()) {
            if (a != "encode" && a != "decode") return UsageError("unknown command " + a);
            command = a;
        } else if (input.empty() && (a.empty() || a[0] != '-' || a == "-")) {
            input = a == "-" ? std::string() : a;
        } else {
            // Reached by an unknown dash option after the command and by a second file: "encode
            // a.json b.json" stops at b.json.
            return UsageError("unexpected argument " + a);
        }
    }
    if (command.empty()) return UsageError("encode or decode?");

    auto text = ReadInput(input);
    if (!text) return InputError("cannot read " + (input.empty() ? std::string("standard input") : input));
    // A leading byte order mark is not part of the JSON or the cipher text, so it goes before
    // either is parsed.
    engine::StripByteOrderMark(*text);

    // Parsed with the store's own limits: a file too deep for the game is an
    // error here too, not a crash.
    std::string result, why;
    engine::Json tree;
    if (command == "encode") {
        if (!ParseJsonText(*text, tree, why)) return InputError("input is not JSON: " + why);
        // Enciphering the dumped tree, not the text as read, keeps the source's spacing and line
        // breaks out of the result.
        result = JsonManager::EncryptionString(JsonManager::DumpCompact(tree));
        // Even the shortest JSON, such as 0, gives cipher text, so an empty result can only mean
        // failure.
        if (result.empty()) return InputError("the cipher failed");
    } else {
        if (text->find_first_not_of(" \t\r\n") == std::string::npos) return InputError("input is empty");
        auto plain = JsonManager::DecryptionString(*text, &why);
        if (!plain) return InputError("input " + why);
        // Deciphering alone does not prove the text is JSON, so it is parsed before anything is
        // output.
        if (!ParseJsonText(*plain, tree, why)) return InputError("deciphered text is not JSON: " + why);
        result = JsonManager::DumpCompact(tree);
    }

    // By now the input is fully read and converted, so bad input leaves an existing OUT as it was,
    // and OUT may be the same file as FILE.
    if (haveOutput) {
        std::string error;
        if (!engine::files::WriteAllAtomic(output, result, &error)) return InputError(error);
        return 0;
    }
    std::cout << result << "\n";
    // Buffered output can fail as late as the flush, so the stream is tested only after it; a full
    // disk then gives status 1.
    std::cout.flush();
    return std::cout ? 0 : 1;
}
