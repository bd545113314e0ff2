// Short notices to the player over the picture: what the game also says on
// stderr and the player should know (a folder another game holds, settings
// that could not be saved, pictures missing, where a screenshot went), so a
// game started from the desktop says it too. Each shows for a few seconds,
// the next waiting its turn; nothing is allocated.
#pragma once

enum { NOTICE_SHOW_FRAMES = 250, NOTICE_QUEUE = 4, NOTICE_TEXT_MAX = 96, NOTICE_LINE_MAX = 34 };

// Queues a notice (cut to NOTICE_TEXT_MAX characters). Letters show in upper
// case; a character the game's font lacks shows as a gap. With the queue
// full, the newest notice takes the last place.
void ShowNotice(const char* text);
// The notice showing, as the font draws it, or null when none shows.
const char* NoticeShowing();
// Counts the notice showing down and brings on the next, once per frame.
void move_notice();
// Draws the notice showing over whatever the scene drew, at the bottom of
// the picture in lines of at most NOTICE_LINE_MAX characters.
void DrawNoticeOverlay();
// Drops every notice (start-up and tests).
void ClearNotices();
