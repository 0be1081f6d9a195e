#pragma once
// The services the dolls folder provides to the ui and the hall: hiding the
// workshop's panels (DollScreens), dressing a skeleton as a doll and the
// shelf's sale locks (DollDressing) and the set-doll judgement of a stored doll
// (DollJudge). game/main calls this once at start-up; before it those services
// answer their defaults and log once.
void BindDollsServices();
