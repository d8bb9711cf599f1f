#pragma once
// Given to every test program before its own includes.
//
// A QTRY_* wait is a wait for something the program does, never a judgement
// of how fast it does it: on a busy machine (a shared runner, a desktop
// building something beside) what takes a tenth of a second alone can take
// several. Qt's default gives up after 5 s; here a wait lasts up to a
// minute. A condition that never comes still fails, only later; a test that
// bounds the program's speed does it with the thread's CPU time or a count
// (tenue.h), not with these.
#include <QtTest/qtestcase.h>

namespace AttentesDeTest {
constexpr int kAttenteMs = 60000;
}

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, AttentesDeTest::kAttenteMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) \
    QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, AttentesDeTest::kAttenteMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, AttentesDeTest::kAttenteMs)
