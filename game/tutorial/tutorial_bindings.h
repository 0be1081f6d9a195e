#pragma once
// The services the tutorial folder provides to the ui and the hall: the
// opening panel's replay and slide guide (TutorialService), the tutorial's
// state and clicks (TutorialHooks), a reward's conditions (RewardTutorial),
// and the stand-ins of the bill's tutorials (BillTutorials) and of the
// opening tutorial after the terms (TermsServices). game/main calls this once
// at start-up; before it those services answer their defaults and log once.
void BindTutorialServices();
