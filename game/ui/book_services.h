#pragma once
// What the note book asks of the folders above it: the roaster's and the
// kitchen's state when the book closes (production), and the customers'
// chapters (story). Bound in game/main; unbound, nothing is running and no
// chapter is open.
#include <string>

#include "game/ui/book_pages.h"

class BookProduction {
public:
    static constexpr const char* kServiceName = "BookProduction";
    virtual ~BookProduction() = default;
    // The roaster's own flags; the book reads which areas are enabled itself.
    virtual bool RoastingAuto() { return true; }
    virtual float RoastingTime() { return 0.0f; }
    virtual bool KitchenRelocating() { return false; }
};

class BookStories {
public:
    static constexpr const char* kServiceName = "BookStories";
    virtual ~BookStories() = default;
    virtual bool IsOpen(const std::string& customer, const std::string& chapter) { return false; }
    virtual bool IsOpen_Chat(const std::string& customer, const std::string& chapter) { return false; }
    virtual int Get_CustomerStoryPercent(const std::string& customer) { return 0; }
};
