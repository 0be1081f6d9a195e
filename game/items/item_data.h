#pragma once
// What a station hands the serving tray for one thing it made: the item code
// and, for a drink, the cup it is in. Plain values owned by their holder.
class ItemData {
public:
    explicit ItemData(int itemCode) : m_iItemCode(itemCode) {}
    virtual ~ItemData() = default;
    int ITEMCODE() const { return m_iItemCode; }

protected:
    int m_iItemCode = 0;
};

class ItemData_Tea : public ItemData {
public:
    ItemData_Tea(int itemCode, int cupCode) : ItemData(itemCode), m_iCupCode(cupCode) {}
    int CUPCODE() const { return m_iCupCode; }
    // Declared by the design as engine hooks; nothing calls them on a plain value.
    void Start() {}
    void Update() {}

protected:
    int m_iCupCode = 0;
};

// A doll carries no cup: the cup code is taken for the same call shape as a
// drink and dropped.
class ItemData_Doll : public ItemData {
public:
    ItemData_Doll(int itemCode, int /*cupCode*/) : ItemData(itemCode) {}
    void Start() {}
    void Update() {}
};
