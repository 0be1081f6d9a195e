#pragma once
// A single instance the design keeps without data or behaviour; customer data
// lives in DataBaseManager. Nothing refers to it.
#include "game/core/singleton.h"

class CustomerDataManager : public Singleton<CustomerDataManager> {
    ENGINE_COMPONENT(CustomerDataManager, engine::Component)
public:
    enum class CUSTOMERS { CustomerCommon = 0, Customer_6 = 6, Customer_7 = 7, Customer_8 = 8, Customer_9 = 9 };

    void Start() override {}
    void Update() override {}
};
