// Provided<I>: unbound, a service answers its interface's defaults and warns
// once; a binding answers until it is replaced, and BindStatic keeps one
// instance however often it is called.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/core/provided.h"
#include "tests/support/test_support.h"

namespace {

class Probe {
public:
    static constexpr const char* kServiceName = "ProvidedProbe";
    virtual ~Probe() = default;
    virtual int Answer() { return 0; }
};

class Answering : public Probe {
public:
    int Answer() override { return 42; }
};

TEST(Provided, UnboundAnswersDefaultsAndWarnsOnceUntilBound) {
    engine::Engine engine(testing_support::Options());
    EXPECT_FALSE(Provided<Probe>::IsBound());
    EXPECT_EQ(Provided<Probe>::Get().Answer(), 0);
    EXPECT_EQ(Provided<Probe>::Get().Answer(), 0);
    EXPECT_EQ(testing_support::LogLines("No provider bound for ProvidedProbe", engine::LogLevel::Warning), 1);

    Provided<Probe>::BindStatic<Answering>();
    Probe* bound = &Provided<Probe>::Get();
    EXPECT_EQ(bound->Answer(), 42);
    Provided<Probe>::BindStatic<Answering>();
    EXPECT_EQ(&Provided<Probe>::Get(), bound);

    Probe own;
    EXPECT_EQ(Provided<Probe>::Bind(&own), bound);
    EXPECT_EQ(&Provided<Probe>::Get(), &own);
    EXPECT_EQ(Provided<Probe>::Bind(nullptr), &own);
    EXPECT_FALSE(Provided<Probe>::IsBound());
    EXPECT_EQ(Provided<Probe>::Get().Answer(), 0);
}

}  // namespace
