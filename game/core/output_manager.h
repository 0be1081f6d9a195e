#pragma once
// The bill's second text table, "JsonOutput.json": the same for every
// language, rows found by member name, the text in "Context". Read when the
// scene starts, so a call made while the scene is being created gives nothing.
//
// How it fails: a missing or unreadable table leaves it empty, silently;
// every code then gives nothing.
#include <optional>
#include <string>

#include "engine/core/json.h"
#include "game/core/singleton.h"

class OutputManager : public Singleton<OutputManager> {
    ENGINE_COMPONENT(OutputManager, engine::Component)
public:
    void Start() override;

    // The "Context" of the member named strCode; nothing when there is no such
    // member, it has no "Context", or the table is not loaded yet.
    std::optional<std::string> Get_Output(const std::string& strCode) const;

    std::optional<engine::Json> jsonOutput;
};
