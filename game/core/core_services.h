#pragma once
// What the foundation asks of the layers above it: the saved general info
// (items) and the running season (online). Bound by the folders that provide them.
#include <string>

// The "General" string store of the saved game.
class GeneralInfoService {
public:
    static constexpr const char* kServiceName = "GeneralInfoService";
    virtual ~GeneralInfoService() = default;
    // "" for a key never written.
    virtual std::string Get(const std::string& key) { return {}; }
    virtual void Save(const std::string& key, const std::string& value) {}
};

class SeasonService {
public:
    static constexpr const char* kServiceName = "SeasonService";
    virtual ~SeasonService() = default;
    // The running season's code ("SP_2112"); "" while no season runs.
    virtual std::string CurrentSeasonCode() { return {}; }
};
