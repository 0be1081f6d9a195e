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
    // Whether that season's items are still on sale today. Unbound: true.
    virtual bool Can_Display(const std::string& seasonCode) { return true; }
};

// The kit mail of the post box (online). Unbound: no mail, one log line.
class StoreMail {
public:
    static constexpr const char* kServiceName = "StoreMail";
    virtual ~StoreMail() = default;
    // Sends the subscription kit's mail for that game day (yyyyMMdd).
    virtual void Add_Mail_forKit(int date);
};
