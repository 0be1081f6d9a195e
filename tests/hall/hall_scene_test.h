#pragma once
// Scene "Main" of a new game with the first hall, its seats and the sign
// board at hand. Seats are marked busy or empty by state, their own steps
// stopped, so the arrival rules are seen apart from what a visit does.
#include <functional>
#include <string>

#include "game/hall/area_hall.h"
#include "game/hall/sign_board.h"
#include "game/items/save_manager.h"
#include "tests/ui/main/area_test.h"

namespace hall_test {

using State = Hall_Customer::State;
inline constexpr const char* kBoard = "AreaManager/Doll_Create/SignBoard";

class HallScene : public ui_test::AreaScene {
protected:
    static Area_Hall* Hall() {
        return engine::ComponentAs<Area_Hall>(Areas()->Get_Area(ui_test::Flag::Hall_First));
    }
    SignBoard* Board() { return Get<SignBoard>(kBoard); }
    static Hall_Customer* Seat(int i) { return Hall()->Customer(i); }
    static bool Arrived(int i) { return Seat(i)->gameObject()->activeSelf(); }
    // A customer who waits for good: the seat's own steps stop.
    static void Occupy(int i) {
        Seat(i)->gameObject()->SetActive(true);
        Seat(i)->SetEnabled(false);
        Hall()->Change_HallCustomerState(i, State::WAIT);
    }
    static void Vacate(int i) { Hall()->Change_HallCustomerState(i, State::Empty); }
    static std::string Saved(const std::string& key) { return SaveManager::instance()->Get_GeneralInfo(key); }

    // Seconds of play until `done` holds; -1 when it does not within `limit`.
    double SecondsUntil(const std::function<bool()>& done, double limit) {
        constexpr double kFrame = 0.025;
        const int frames = static_cast<int>(limit / kFrame);
        for (int i = 1; i <= frames; ++i) {
            H().Step();
            if (done()) return i * kFrame;
        }
        return -1.0;
    }
    // Seconds until seat i's object is shown by an arrival.
    double SecondsUntilArrival(int i, double limit) {
        return SecondsUntil([i] { return Arrived(i); }, limit);
    }
    // Seconds until the arrival timer is set again (an arrival happened).
    double SecondsUntilNextArrival(double limit) {
        float last = Hall()->m_fLastTime;
        return SecondsUntil(
            [&last] {
                const float now = Hall()->m_fLastTime;
                const bool reset = now > last;
                last = now;
                return reset;
            },
            limit);
    }
};

}  // namespace hall_test
