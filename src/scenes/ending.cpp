// The ending: six pictures faded in, completed line by line, held and faded out;
// the last one is uncovered by a strip wipe and carries the title logo.
#include "scenes/ending.h"

#include "frame/setscene.h"
#include "platform/charcode.h"
#include "platform/function.h"
#include "scenes/logo.h"
#include "sound/util_snd.h"

// Working values in end_demo.
enum {
  END_FADE = 0,   // tile fade level: down to fade in, up to fade out; tiles while positive
  END_WAIT = 1,   // wait counter
  END_PIC = 2,    // full picture shown
  END_LINES = 4,  // picture revealed line by line over it
  END_STRIP = 5,  // width of the strips of the final wipe
  END_DEMO_NUM = 10,
};
enum { END_FADE_START = 160, END_FADE_TOP = 140, END_STRIP_TOP = 31, END_STRIP_STEP = 32 };

static int end_seq;
static int end_demo[END_DEMO_NUM];
static int yurehaba[YUREHABA_NUM];

// What one step of the sequence does.
enum EndStep { STEP_FADE_IN, STEP_REVEAL, STEP_WAIT, STEP_FADE_OUT, STEP_WIPE, STEP_LEAVE };

struct EndSeq {
  EndStep step;
  int wait;      // frames - 1 for STEP_WAIT
  int next_pic;  // pictures set when a fade-out or the wipe ends; 0 sets none
  int next_lines;
};
static const EndSeq kEndSeq[] = {
    {STEP_FADE_IN, 0, 0, 0},      {STEP_REVEAL, 0, 0, 0},       {STEP_WAIT, 180, 0, 0},
    {STEP_FADE_OUT, 0, 129, 135}, {STEP_FADE_IN, 0, 0, 0},      {STEP_REVEAL, 0, 0, 0},
    {STEP_WAIT, 180, 0, 0},       {STEP_FADE_OUT, 0, 130, 136}, {STEP_FADE_IN, 0, 0, 0},
    {STEP_REVEAL, 0, 0, 0},       {STEP_WAIT, 180, 0, 0},       {STEP_FADE_OUT, 0, 131, 137},
    {STEP_FADE_IN, 0, 0, 0},      {STEP_REVEAL, 0, 0, 0},       {STEP_WAIT, 180, 0, 0},
    {STEP_FADE_OUT, 0, 132, 138}, {STEP_FADE_IN, 0, 0, 0},      {STEP_REVEAL, 0, 0, 0},
    {STEP_WAIT, 180, 0, 0},       {STEP_WIPE, 0, 133, 139},     {STEP_REVEAL, 0, 0, 0},
    {STEP_WAIT, 360, 0, 0},       {STEP_FADE_OUT, 0, 0, 0},
};
enum { END_SEQ_NUM = sizeof kEndSeq / sizeof kEndSeq[0] };  // 23; from here on, leave
enum { END_SEQ_WIPE = 19 };

// The ending starts on its first picture, fully covered by the darkest tiles.
void ending_init() {
  for (int i = 0; i < END_DEMO_NUM; ++i) end_demo[i] = 0;
  soundPlayBgm(BGM_TITLE);
  end_seq = 0;
  end_demo[END_FADE] = END_FADE_START;
  end_demo[END_WAIT] = 0;
  end_demo[END_PIC] = SPR_ENDING_PIC0;
  end_demo[END_LINES] = SPR_ENDING_LINES0;
  end_demo[END_STRIP] = 0;
  ResetLineReveal(yurehaba);
}

// The ending's music does not run on into the logo.
void ending_relese() {
  soundStopBgm(BGM_TITLE);
}

// The update step: the sequence and the keys.
void ending_main() {
  ending_keys();
}

// Moves on to the next step, bringing in the next pair of pictures when the step names one.
static void NextEndSeq(const EndSeq& s) {
  if (s.next_pic > 0) {
    end_demo[END_PIC] = s.next_pic;
    end_demo[END_LINES] = s.next_lines;
    end_demo[END_WAIT] = 0;
    ResetLineReveal(yurehaba);
  }
  end_seq += 1;
}

// One step of the sequence per frame; either button cuts to the logo.
void ending_keys() {
  if (end_seq < 0 || end_seq >= END_SEQ_NUM) {
    SetScene(SCENE_LOGO);
  } else {
    const EndSeq& s = kEndSeq[end_seq];
    switch (s.step) {
      case STEP_FADE_IN:
        end_demo[END_FADE] -= 1;
        if (end_demo[END_FADE] <= 0) NextEndSeq(s);
        break;
      case STEP_REVEAL:
        StepLineReveal(yurehaba);
        if (yurehaba[YUREHABA_NUM - 1] == 0) NextEndSeq(s);
        break;
      case STEP_WAIT:
        end_demo[END_WAIT] += 1;
        if (end_demo[END_WAIT] > s.wait) {
          end_demo[END_WAIT] = 0;
          NextEndSeq(s);
        }
        break;
      case STEP_FADE_OUT:
        end_demo[END_FADE] += 1;
        if (end_demo[END_FADE] > END_FADE_TOP) NextEndSeq(s);
        break;
      case STEP_WIPE:
        end_demo[END_STRIP] += 1;
        if (end_demo[END_STRIP] > END_STRIP_TOP) NextEndSeq(s);
        break;
      case STEP_LEAVE:
        SetScene(SCENE_LOGO);
        break;
    }
  }
  if (IsPushKey(0, BTN_SHOT) || IsPushKey(0, BTN_MANDARA)) SetScene(SCENE_LOGO);
}

// Twenty strips of picture 133, each as wide as the wipe has grown.
static void DrawStripWipe() {
  const CharCode& c = g_CharCodeData[SPR_ENDING_PIC0 + 5];
  for (int x = 0; x < 640; x += END_STRIP_STEP) {
    BltFunction(c.sheet, x, 0, c.src_x + x, c.src_y, end_demo[END_STRIP], c.height, 1.0f, 1.0f, 0,
                255, 255, 255, 255, 0.0f, 0, 0);
  }
}

// The screen is not cleared: the full picture covers it.
void ending_drow() {
  ObjSetEx(end_demo[END_PIC], 255, 320, 180, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 0, 0, -1, -1);
  if (end_demo[END_LINES] > 0) DrawLineReveal(yurehaba, end_demo[END_LINES]);
  if (end_seq == END_SEQ_WIPE) DrawStripWipe();
  if (end_seq > END_SEQ_WIPE) {
    ObjSetEx(SPR_TITLE_LOGO, 200, 340, 260, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 0, 0, -1, -1);
  }
  if (end_demo[END_FADE] > 0) {
    int step = end_demo[END_FADE] / 30;
    DrawTileFade(SPR_FADE_TILE0 + (step > 3 ? 3 : step));
  }
}

// Read-only view of the step for tools and tests.
int GetEndingSeq() {
  return end_seq;
}
