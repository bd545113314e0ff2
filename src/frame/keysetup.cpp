// The key and pad setup screen: the actions with their keys and pad
// controls, a cursor over them, the wait for a new control, and the entries
// that add W A S D, bring back the defaults and leave.
#include "frame/keysetup.h"

#include <cstdio>
#include <cstring>

#include "platform/function.h"
#include "platform/keybind.h"
#include "save/gameflag.h"
#include "save/savedir.h"
#include "sound/util_snd.h"

namespace {

KeySetupState s_state;
KeyBinds s_binds;
int s_start[GAMEFLAG_NUM];  // the settings as the setup found them
RawInput s_prev;            // the devices one frame before, to see what went down
int s_running;
// After a wait, nothing counts until every key and button is let go, so the
// control just chosen does not also act on the screen.
int s_settle;
// Blinks the cell that waits for its control.
int s_blink;

const char* const kActionNames[KEYSETUP_ACTIONS] = {"UP",   "DOWN",    "LEFT",  "RIGHT",
                                                    "SHOT", "MANDARA", "FOCUS", "PAUSE"};
const char* const kEntryNames[KEYSETUP_ROWS - KEYSETUP_ACTIONS] = {"ADD W A S D", "DEFAULT KEYS",
                                                                   "EXIT"};

enum {
  TITLE_Y = 18,
  HEAD_Y = 46,
  ROW_Y = 70,
  ROW_STEP = 18,
  ENTRY_Y = 222,
  MESSAGE_Y = 292,
  PAD_Y = 320,
  FOOTER_Y = 344,
  NAME_X = 40,
};
const int kColumnX[KEYSETUP_COLS] = {180, 320, 460};

// The key event an action of key map 0 answers to.
int EventOf(int action) {
  return gameflag[SAVE_KEYMAP0 + action];
}

void Say(const char* text) {
  std::snprintf(s_state.message, sizeof s_state.message, "%s", text);
}

// What the player calls the action on a key event.
const char* EventName(int event) {
  for (int a = 0; a < KEYSETUP_ACTIONS; ++a)
    if (EventOf(a) == event) return kActionNames[a];
  if (event == KEV_VOLUME_UP || event == KEV_VOLUME_DOWN) return "VOLUME";
  if (event == KEV_QUIT) return "QUIT";
  return "A SPARE BUTTON";
}

const char* StickName(int stick) {
  switch (stick) {
    case STICK_LEFT:
      return "STICK L";
    case STICK_RIGHT:
      return "STICK R";
    case STICK_UP:
      return "STICK U";
    case STICK_DOWN:
      return "STICK D";
    default:
      return "-";
  }
}

// The pad control of an event as the screen shows it: the button counted
// from 1 as pads print it, the stick, or both.
void PadText(const KeyBind& b, char* out, int size) {
  if (b.button >= 0 && b.stick != 0)
    std::snprintf(out, (size_t)size, "B%d STICK", b.button + 1);
  else if (b.button >= 0)
    std::snprintf(out, (size_t)size, "BUTTON %d", b.button + 1);
  else
    std::snprintf(out, (size_t)size, "%s", StickName(b.stick));
}

void CellText(int action, int col, char* out, int size) {
  const KeyBind& b = s_binds.ev[EventOf(action)];
  if (col == KEYSETUP_COL_PAD) {
    PadText(b, out, size);
    return;
  }
  KeyBindKeyName(b.key[col], out, size);
  // Keys beyond the second (Enter and keypad Enter on the shot) show as a "+".
  const size_t n = std::strlen(out);
  if (col == KEYSETUP_COL_ALSO && (b.key[2] || b.key[3]) && n + 1 < (size_t)size) {
    out[n] = '+';
    out[n + 1] = '\0';
  }
}

// The keys the debug switches keep for themselves while they are on; W only
// sets the normal speed again, so it may move the ship.
int DebugKeyTaken(int key) {
  return g_DebugKey != 0 && (key == SDLK_q || key == SDLK_e || key == SDLK_r);
}

// Stores the table and says what became of the control.
void Report(int result, int action, const char* control, int other) {
  char text[64];
  switch (result) {
    case BIND_SET:
      std::snprintf(text, sizeof text, "%s IS NOW %s", kActionNames[action], control);
      break;
    case BIND_SWAPPED:
      std::snprintf(text, sizeof text, "SWAPPED WITH %s", EventName(other));
      break;
    case BIND_SAME:
      std::snprintf(text, sizeof text, "NO CHANGE");
      break;
    default:
      if (other >= 0)
        std::snprintf(text, sizeof text, "%s STAYS ON %s", control, EventName(other));
      else
        std::snprintf(text, sizeof text, "%s IS KEPT", control);
      break;
  }
  Say(text);
  WriteKeyBinds(s_binds);
  soundPlaySe(result == BIND_REFUSED ? SE_DAMAGE : SE_SELECT);
}

// The first control that went down since the last frame: a key, a pad
// button or a stick direction (-1 each when none).
void NewControl(const RawInput& now, int* key, int* button, int* stick) {
  *key = *button = *stick = -1;
  for (int k = 1; k < SDLK_LAST && *key < 0; ++k)
    if (now.key[k] && !s_prev.key[k]) *key = k;
  for (int i = 0; i < PAD_BUTTONS && *button < 0; ++i)
    if (now.button[i] && !s_prev.button[i]) *button = i;
  const int sticks[4] = {STICK_LEFT, STICK_RIGHT, STICK_UP, STICK_DOWN};
  for (int s : sticks) {
    KeyBind probe{};
    probe.button = -1;
    probe.stick = s;
    if (*stick < 0 && KeyBindHeld(probe, now) && !KeyBindHeld(probe, s_prev)) *stick = s;
  }
}

// While waiting: the first new control goes on the chosen cell. A key in
// the pad column goes on the action's first key; a button or the stick in
// a key column goes on its pad.
void WaitForControl() {
  const RawInput& now = *GetRawInput();
  int key, button, stick;
  NewControl(now, &key, &button, &stick);
  const int action = s_state.row, event = EventOf(action);
  char name[16];
  int other = -1;
  if (key == SDLK_ESCAPE) return;  // the system keys leave the screen
  if (key > 0) {
    KeyBindKeyName(key, name, sizeof name);
    int place = s_state.col == KEYSETUP_COL_PAD ? 0 : s_state.col;
    int result = DebugKeyTaken(key) ? BIND_REFUSED : BindKey(&s_binds, event, place, key, &other);
    Report(result, action, name, other);
  } else if (button >= 0) {
    std::snprintf(name, sizeof name, "BUTTON %d", button + 1);
    int result = BindButton(&s_binds, event, button, &other);
    Report(result, action, name, other);
  } else if (stick >= 0) {
    int result = BindStick(&s_binds, event, stick, &other);
    Report(result, action, StickName(stick), other);
  } else if (--s_state.waiting == 0) {
    Say("NOTHING CHANGED");
    s_settle = 1;
    return;
  } else {
    return;
  }
  s_state.waiting = 0;
  s_settle = 1;
}

// Whether every key and button is up and the stick near its middle.
int AllReleased(const RawInput& now) {
  for (int k = 1; k < SDLK_LAST; ++k)
    if (now.key[k]) return 0;
  for (int i = 0; i < PAD_BUTTONS; ++i)
    if (now.button[i]) return 0;
  return now.axis[0] >= -16384 && now.axis[0] <= 16384 && now.axis[1] >= -16384 &&
         now.axis[1] <= 16384;
}

// W A S D as the second keys of the four directions.
void AddWasd() {
  const int keys_wasd[4] = {SDLK_w, SDLK_s, SDLK_a, SDLK_d};  // up, down, left, right
  int other = -1;
  for (int a = 0; a < 4; ++a) BindKey(&s_binds, EventOf(a), 1, keys_wasd[a], &other);
  WriteKeyBinds(s_binds);
  Say("W A S D MOVE TOO");
  soundPlaySe(SE_SELECT);
}

void Choose() {
  soundPlaySe(SE_SELECT);
  switch (s_state.row) {
    case KEYSETUP_ROW_WASD:
      AddWasd();
      return;
    case KEYSETUP_ROW_DEFAULTS:
      DefaultKeyBinds(&s_binds);
      WriteKeyBinds(s_binds);
      Say("DEFAULT KEYS AND BUTTONS");
      return;
    case KEYSETUP_ROW_EXIT:
      SetScene(SCENE_NONE);
      return;
    default:
      break;
  }
  s_state.waiting = KEYSETUP_WAIT_FRAMES;
  char text[64];
  const char* what = s_state.col == KEYSETUP_COL_PAD ? "BUTTON" : "KEY";
  std::snprintf(text, sizeof text, "PRESS THE %s FOR %s", what, kActionNames[s_state.row]);
  Say(text);
}

// Up and down go through the rows, left and right through an action's cells.
void MoveCursor() {
  int step = 0;
  if (IsPushKey(0, BTN_UP)) step = KEYSETUP_ROWS - 1;
  if (IsPushKey(0, BTN_DOWN)) step = 1;
  if (step) {
    s_state.row = (s_state.row + step) % KEYSETUP_ROWS;
    soundPlaySe(SE_SELECT);
  }
  if (s_state.row >= KEYSETUP_ACTIONS) return;
  step = 0;
  if (IsPushKey(0, BTN_LEFT)) step = KEYSETUP_COLS - 1;
  if (IsPushKey(0, BTN_RIGHT)) step = 1;
  if (step) {
    s_state.col = (s_state.col + step) % KEYSETUP_COLS;
    soundPlaySe(SE_SELECT);
  }
}

void keysetup_init() {
  std::memcpy(s_start, gameflag, sizeof s_start);
  ReadKeyBinds(&s_binds);
  std::memset(&s_state, 0, sizeof s_state);
  std::memcpy(&s_prev, GetRawInput(), sizeof s_prev);
  s_blink = 0;
  s_settle = 0;
  Say("CHOOSE AN ACTION");
}

void keysetup_main() {
  ++s_blink;
  if (s_settle) {
    s_settle = !AllReleased(*GetRawInput());
  } else if (s_state.waiting > 0) {
    WaitForControl();
  } else if (IsPushOKKey()) {
    Choose();
  } else if (IsPushCancelKey()) {
    SetScene(SCENE_NONE);
  } else {
    MoveCursor();
  }
  std::memcpy(&s_prev, GetRawInput(), sizeof s_prev);
}

// The pad's buttons held now, by number, so a player can find them.
void DrawPadLine() {
  if (!joys) {
    DarwFont("NO PAD FOUND", 320, PAD_Y, 1);
    return;
  }
  const RawInput& now = *GetRawInput();
  char text[64] = "PAD BUTTONS HELD:";
  int n = (int)std::strlen(text), held = 0;
  for (int i = 0; i < PAD_BUTTONS; ++i)
    if (now.button[i]) {
      n += std::snprintf(text + n, sizeof text - (size_t)n, " %d", i + 1);
      ++held;
    }
  DarwFont(held ? text : "PAD FOUND: PRESS ITS BUTTONS", 320, PAD_Y, 1);
}

void keysetup_draw() {
  ClearSecondary();
  DarwFont("CONFIGURE KEYS", 320, TITLE_Y, 1);
  DarwFont("KEY", kColumnX[0], HEAD_Y, 0);
  DarwFont("ALSO", kColumnX[1], HEAD_Y, 0);
  DarwFont("PAD", kColumnX[2], HEAD_Y, 0);
  char text[64];
  for (int a = 0; a < KEYSETUP_ACTIONS; ++a) {
    const int y = ROW_Y + ROW_STEP * a;
    DarwFont(kActionNames[a], NAME_X, y, 0);
    for (int c = 0; c < KEYSETUP_COLS; ++c) {
      const int chosen = a == s_state.row && c == s_state.col;
      if (chosen && s_state.waiting > 0 && (s_blink / 8) % 2 == 1) continue;
      CellText(a, c, text, sizeof text);
      DarwFont(text, kColumnX[c], y, 0);
    }
  }
  for (int e = 0; e < KEYSETUP_ROWS - KEYSETUP_ACTIONS; ++e)
    DarwFont(kEntryNames[e], NAME_X, ENTRY_Y + ROW_STEP * e, 0);
  if (s_state.row < KEYSETUP_ACTIONS)
    DarwFont("-", kColumnX[s_state.col] - 18, ROW_Y + ROW_STEP * s_state.row, 0);
  else
    DarwFont("-", NAME_X - 18, ENTRY_Y + ROW_STEP * (s_state.row - KEYSETUP_ACTIONS), 0);
  DarwFont(s_state.message, 320, MESSAGE_Y, 1);
  DrawPadLine();
  char ok[16], back[16];
  KeyBindKeyName(s_binds.ev[KEV_OK].key[0], ok, sizeof ok);
  KeyBindKeyName(s_binds.ev[KEV_CANCEL].key[0], back, sizeof back);
  std::snprintf(text, sizeof text, "%s:CHOOSE  %s/ESCAPE:SAVE AND LEAVE", ok, back);
  DarwFont(text, 320, FOOTER_Y, 1);
}

// Leaving keeps the controls chosen and nothing else the screen touched
// (the play clock ran meanwhile); an unchanged table writes nothing, so the
// file keeps its bytes.
void keysetup_relese() {
  const size_t from = SAVE_KEYBIND_KEY, n = SAVE_KEYBIND_END - SAVE_KEYBIND_KEY;
  int chosen[SAVE_KEYBIND_END - SAVE_KEYBIND_KEY];
  std::memcpy(chosen, gameflag + from, sizeof chosen);
  const int changed = std::memcmp(chosen, s_start + from, sizeof chosen) != 0;
  std::memcpy(gameflag, s_start, sizeof s_start);
  std::memcpy(gameflag + from, chosen, n * sizeof(int));
  if (changed) main_save_config();
}

}  // namespace

const SceneHooks g_KeySetupHooks[SCENE_NUM] = {
    {nullptr, nullptr, nullptr, nullptr},
    {keysetup_init, keysetup_main, keysetup_draw, keysetup_relese},
};

const KeySetupState& GetKeySetupState() {
  return s_state;
}

void StartKeySetup() {
  s_running = 1;
  g_scene = SCENE_NONE;
  g_scene_req = SCENE_TITLE;
}

void RunKeySetup() {
  StartKeySetup();
  RunScenes(g_KeySetupHooks);
}

int KeySetupRunning() {
  return s_running;
}

void EndKeySetup() {
  s_running = 0;
}
