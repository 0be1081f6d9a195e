#pragma once
// The re-sale event. Stand-in: the back-key question about its screens.
#include <string>

#include "game/core/singleton.h"

// TODO(shop): packages, their dates and the re-sale list come with the
// re-sale event; here one object stands for both screens and no package
// runs unless the scene sets one.
class ReproductManager : public Singleton<ReproductManager> {
    ENGINE_COMPONENT(ReproductManager, engine::Component)
public:
    enum class PACKAGE_NAME {
        package_all_2104 = 0, package_all_2105, package_all_2107, package_all_2108,
        package_all_2109, package_all_2110, package_all_2111, END
    };
    // Shows the re-sale screen unless no package runs.
    void Open_Reproduct();
    // False while the re-sale list or screen is shown.
    bool IsClose_ReproductUI() const;
    // Grants a bought re-sale package by its product id; false when nothing was granted.
    bool Buy_Product(const std::string& id);

    engine::Handle<engine::GameObject> m_reproductUI;
    PACKAGE_NAME m_currentPackageName = PACKAGE_NAME::END;
};
