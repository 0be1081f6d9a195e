/*
 * Turns text codes into text through one process-wide resolver: while one is installed it answers
 * each lookup, otherwise the bound TextSource service does.
 */
#include "game/core/tables/text_lookup.h"

#include <utility>

#include "game/core/provided.h"

namespace {
TextTable::Resolver& CurrentResolver() {
    static TextTable::Resolver resolver;
    return resolver;
}
}  // namespace

std::string TextTable::Resolve(const std::string& code) {
    const Resolver& resolver = CurrentResolver();
    return resolver ? resolver(code) : Provided<TextSource>::Get().Text(code);
}

void TextTable::SetResolver(Resolver resolver) { CurrentResolver() = std::move(resolver); }
