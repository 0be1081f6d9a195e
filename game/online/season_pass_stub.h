#pragma once
// Stand-in for the one answer of the season pass that the sound manager
// needs, until the season pass exists.
#include <string>

struct SeasonPassStub {
    // TODO(subsystem 9): SeasonPassManager::m_currentSeasonCode, the code of the
    // running season ("SP_2112"), set on that manager's scene object; "" while
    // no season runs.
    static std::string& CurrentSeasonCode() {
        static std::string code;
        return code;
    }
};
