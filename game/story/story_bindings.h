#pragma once
// The services the story folder provides to the items and ui folders: the
// quest state (QuestQueries), the main screen's quest page and stories
// (StoryScreens), the note book's chapters and quest page (BookStories) and
// the acquisition card's quest counts and story data (RewardStory). game/main
// calls this once at start-up; before it those services answer their defaults
// and log once.
void BindStoryServices();
