#pragma once
// What the customer database asks of the item registry (items) while it reads
// its tables: the item code of a variable name. Bound by the folders that provide them; unbound,
// no name is known, so order rows stay filed under their written names and
// post-process rewards read 0.
#include <optional>
#include <string>

class ItemCodeService {
public:
    static constexpr const char* kServiceName = "ItemCodeService";
    virtual ~ItemCodeService() = default;
    // The code of the item with that variable name; nothing for a name the
    // item table lacks.
    virtual std::optional<int> CodeOf(const std::string& variableName) { return std::nullopt; }
};
