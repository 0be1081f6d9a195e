#pragma once
// What the bill buttons ask of the tutorial, which lies above the hall: may
// a tutorial still start, and does the saved game still call for it. The
// tea bill keeps its lines short while the planting or spinning-help
// tutorial is pending. Bound by the folders that provide them; unbound, no tutorial may start,
// so the bill shows the line the customer drew.

// TODO(tutorial): bound when the tutorials exist; until then the default
// answers "no tutorial may start".
class BillTutorials {
public:
    static constexpr const char* kServiceName = "BillTutorials";
    virtual ~BillTutorials() = default;
    // The TutorialManager::STATE values the bill asks about.
    enum class Tuto { plant, spinning_help };
    // TutorialManager::Can_Start_Tuto: the tutorial's flag still allows it.
    virtual bool Can_Start_Tuto(Tuto tuto) { return false; }
    // TutorialManager::Check_TutoCondition_withData: the saved game still calls for it.
    virtual bool Check_TutoCondition_withData(Tuto tuto) { return false; }
};
