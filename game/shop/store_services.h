#pragma once
// What the shop catalogue asks of the season pass (online), which sits above
// the shops. Bound in the online folder's registration; unbound, the least
// default below answers.
#include <string>

class StoreSeasons {
public:
    static constexpr const char* kServiceName = "StoreSeasons";
    virtual ~StoreSeasons() = default;
    // Whether a season code ("SP_2105") names a season that has begun by now.
    // Unbound: false, so no season item changes its price.
    virtual bool Is_PrevSeasonItem(const std::string& seasonCode) { return false; }
};
