// The scores of the game's three pieces.
//   01: the title, first stages and ending; D major, heroic, 126 BPM.
//   02: red mode; E minor, driving, 156 BPM.
//   03: red mode; A minor, fierce, 168 BPM.
// Each piece loops: its last bar leads back into its first.
#include "gen_sounds/music.h"

namespace {

#define NONE nullptr

// ---------------------------------------------------------------- 01 -------
const Section kTheme[] = {
    // A: the main tune, ending open on the dominant.
    {8,
     "D | A | Bm | G | D | A | G | A",
     "D5/6 A4/2 D5/4 E5/4 | F#5/6 E5/2 C#5/4 A4/4 |"
     "B4/6 C#5/2 D5/4 F#5/4 | E5/8 D5/4 B4/4 |"
     "D5/6 A4/2 D5/4 E5/4 | F#5/6 G5/2 A5/4 E5/4 |"
     "B5/6 A5/2 G5/4 F#5/4 | E5/10 r/2 A4/2 C#5/2",
     0,
     "R-.RR-R-R-.RO-F-",
     NONE,
     1,
     {"X.....x.X.....x.", "....X.......X..o", "x.o.x.o.x.o.x.o.", NONE, NONE},
     {"X.....x.X.X.....", "....X.......XoXX", NONE, NONE, NONE},
     1},
    // A': the answer, climbing higher and closing on the tonic.
    {8,
     "D | A | Bm | G | D | A | G A | D",
     "D5/6 A4/2 D5/4 E5/4 | F#5/6 E5/2 C#5/4 A4/4 |"
     "B4/6 C#5/2 D5/4 F#5/4 | G5/8 F#5/4 E5/4 |"
     "F#5/4 A5/4 D6/6 C#6/2 | B5/4 A5/4 E5/8 |"
     "G5/6 F#5/2 E5/4 C#5/4 | D5/12 r/2 A4/2",
     1,
     "R-.RR-R-R-.RO-F-",
     "0.2.1.2.0.2.1.2.",
     1,
     {"X.....x.X.....x.", "....X.......X..o", "xoxoxoxoxoxoxoxo", NONE, NONE},
     {"X.......X.......", "....X...XoXo....", NONE, NONE, "............2233"},
     1},
    // B: the relative minor, longer notes, rising towards the climax.
    {8,
     "Bm | G | D | A | Bm | G | Em | A",
     "B4/4 D5/4 F#5/8 | G5/4 F#5/4 D5/8 |"
     "A4/4 D5/4 F#5/6 E5/2 | E5/12 r/4 |"
     "B4/4 D5/4 F#5/8 | B5/6 A5/2 G5/4 D5/4 |"
     "E5/4 G5/4 B5/6 A5/2 | A5/8 C#6/4 E6/4",
     0,
     "R-----R-R---O-R-",
     "0123012301230123",
     1,
     {"X.......X.x.....", "........X.......", "x.x.x.x.x.x.x.x.", NONE, NONE},
     {"X...X...X...X...", "o.o.x.x.xxxxXXXX", NONE, NONE, NONE},
     1},
    // C: the climax in full, turning through Bb and C back home to D.
    {8,
     "G | A | F#m | Bm | G | A | Bb | C",
     "D6/6 B5/2 G5/4 B5/4 | C#6/6 A5/2 E5/4 A5/4 |"
     "A5/6 F#5/2 C#5/4 F#5/4 | B5/4 A5/4 F#5/4 D5/4 |"
     "G5/6 A5/2 B5/4 D6/4 | C#6/6 B5/2 A5/4 E5/4 |"
     "F5/6 D5/2 Bb4/4 D5/4 | E5/4 G5/4 C6/4 E5/4",
     1,
     "R-R-R-R-R-R-O-R-",
     "0123012301230123",
     1,
     {"X.....x.X.x...x.", "....X.......X...", "xoxoxoxoxoxoxoxo", NONE, NONE},
     {"X.......X.......", "....X...X.x.xxXX", "xoxoxoxo........", NONE, NONE},
     1},
};

// ---------------------------------------------------------------- 02 -------
const Groove kRedBeat = {"X...X...X...X...", "....X.......X...", "xo.oxo.oxo.oxo.o",
                         "..x...x...x...x.", NONE};

const Section kRed1[] = {
    // A: syncopated call over the minor riff.
    {8,
     "Em | Em | C | D | Em | Em | C D | B",
     "E5/3 E5/3 G5/2 B5/4 A5/4 | G5/3 F#5/3 E5/2 D5/4 E5/4 |"
     "E5/3 E5/3 G5/2 C6/4 B5/4 | A5/6 F#5/2 D5/8 |"
     "E5/3 E5/3 G5/2 B5/4 A5/4 | G5/3 A5/3 B5/2 D6/4 B5/4 |"
     "C6/4 B5/4 A5/4 F#5/4 | D#5/6 F#5/2 B5/8",
     0,
     "R.RRR.RRR.RRR.OR",
     NONE,
     1,
     kRedBeat,
     {"X...X...X.X.X.X.", "....X...o.xoxxXX", NONE, NONE, NONE},
     1},
    // A': the call again, answered an octave up with a second voice.
    {8,
     "Em | Em | C | D | Em | Em | C D | B",
     "E5/3 E5/3 G5/2 B5/4 A5/4 | G5/3 F#5/3 E5/2 D5/4 E5/4 |"
     "E5/3 E5/3 G5/2 C6/4 B5/4 | A5/6 F#5/2 D5/8 |"
     "B5/3 B5/3 D6/2 E6/4 D6/4 | B5/3 A5/3 G5/2 A5/4 B5/4 |"
     "C6/4 E6/4 D6/4 A5/4 | B5/8 A5/2 G5/2 F#5/4",
     1,
     "R.RRR.RRR.RRR.OR",
     "0123012301230123",
     1,
     kRedBeat,
     {"X...X...X...X...", "....X...XoXoXXXX", NONE, NONE, NONE},
     1},
    // B: half-time lift through A minor.
    {8,
     "Am | Em | C | B | Am | Em | C | D",
     "A5/8 C6/4 E6/4 | D6/6 B5/2 G5/8 |"
     "E5/4 G5/4 C6/6 B5/2 | B5/12 r/4 |"
     "A5/8 C6/4 E6/4 | G6/6 F#6/2 E6/8 |"
     "E6/4 D6/4 C6/4 G5/4 | F#5/4 A5/4 D6/8",
     0,
     "R-R-R-R-R-R-R-R-",
     "0212021202120212",
     1,
     {"X.........X.....", "........X.......", "x.x.x.x.x.x.x.x.", NONE, NONE},
     {"X...X...X...X...", "x.x.x.x.xxxxXXXX", NONE, NONE, NONE},
     1},
    // C: a rising sequence over the dominant, the hardest push.
    {8,
     "C | D | B | Em | Am | D | B | B",
     "G5/2 E5/2 G5/2 C6/4 B5/2 G5/4 | A5/2 F#5/2 A5/2 D6/4 C6/2 A5/4 |"
     "F#5/2 D#5/2 F#5/2 B5/4 A5/2 F#5/4 | G5/6 F#5/2 E5/8 |"
     "A5/2 E5/2 A5/2 C6/4 B5/2 A5/4 | A5/2 F#5/2 A5/2 D6/4 E6/2 F#6/4 |"
     "D#6/6 B5/2 F#5/4 A5/4 | B5/4 A5/4 F#5/4 D#5/4",
     1,
     "R.RRR.RRR.RRR.RR",
     "0123012301230123",
     1,
     {"X.x.X...X.x.X...", "....X.......X...", "xoxoxoxoxoxoxoxo", NONE, NONE},
     {"X...X...X...X...", "XoXoXoXo........", NONE, NONE, "........1.1.2.3."},
     1},
    // D: breakdown, the drums drop away under long notes.
    {4,
     "Em | C | D | B",
     "B5/16 | C6/8 B5/4 G5/4 |"
     "A5/16 | F#5/8 D#5/8",
     0,
     "R-------R-------",
     "0123212301232123",
     1,
     {"X...............", "................", "..o...o...o...o.", NONE, NONE},
     {NONE, NONE, NONE, NONE, NONE},
     0},
    // D': and build back into the top.
    {4,
     "Em | C | D | B",
     "B5/16 | E6/8 D6/4 C6/4 |"
     "D6/8 C6/4 A5/4 | B5/8 r/4 B4/2 D#5/2",
     1,
     "R.RRR.RRR.RRR.OR",
     "0123212301232123",
     1,
     {"X...X...X...X...", "....X.......X...", "x.x.x.x.x.x.x.x.", NONE, NONE},
     {"X...X...X...X...", "o.o.x.x.xxxxXXXX", NONE, NONE, NONE},
     0},
};

// ---------------------------------------------------------------- 03 -------
const Groove kFierce = {"X.x...X.X.x...X.", "....X.......X...", "xoxoxoxoxoxoxoxo", NONE, NONE};

const char kFierceTune[] =
    "A5/2 A5/1 A5/1 C6/2 A5/2 E6/4 D6/2 C6/2 | B5/2 C6/2 B5/2 A5/2 G5/4 E5/4 |"
    "A5/2 A5/1 A5/1 C6/2 A5/2 F6/4 E6/2 D6/2 | D6/6 C6/2 B5/4 G5/4 |"
    "C6/2 C6/1 C6/1 E6/2 C6/2 A6/4 G6/2 E6/2 | G6/2 E6/2 D6/2 C6/2 D6/4 E6/4 |"
    "F6/4 E6/2 D6/2 C6/4 A5/4 | G#5/4 B5/4 E6/8";

const Section kRed2[] = {
    // A: the riff, hammering on A.
    {8,
     "Am | Am | F | G | Am | Am | F | E",
     "A5/2 A5/1 A5/1 C6/2 A5/2 E6/4 D6/2 C6/2 | B5/2 C6/2 B5/2 A5/2 G5/4 E5/4 |"
     "A5/2 A5/1 A5/1 C6/2 A5/2 F6/4 E6/2 D6/2 | D6/6 C6/2 B5/4 G5/4 |"
     "A5/2 A5/1 A5/1 C6/2 A5/2 E6/4 D6/2 C6/2 | E6/2 D6/2 C6/2 B5/2 C6/4 A5/4 |"
     "F5/2 A5/2 C6/2 F6/2 E6/4 C6/4 | B5/6 G#5/2 E5/4 B4/4",
     0,
     "R.RrR.RrR.RrR.Or",
     NONE,
     1,
     kFierce,
     {NONE, "....X...XXXXXXXX", NONE, NONE, NONE},
     1},
    // A': the riff answered higher, with a second voice and arpeggio.
    {8,
     "Am | Am | F | G | Am | Am | F | E",
     kFierceTune,
     1,
     "R.RrR.RrR.RrR.Or",
     "0210021002100210",
     1,
     kFierce,
     {"X...X...X...X...", "....X...XoXoXXXX", NONE, NONE, NONE},
     1},
    // B: darker turn through D minor and B flat, half time.
    {8,
     "Dm | Am | Bb | E | Dm | Am | Bb | E",
     "D6/6 F6/2 A6/8 | G6/4 E6/4 C6/8 |"
     "D6/6 F6/2 D6/4 Bb5/4 | B5/8 G#5/4 E5/4 |"
     "F5/4 A5/4 D6/6 E6/2 | C6/6 B5/2 A5/8 |"
     "Bb5/4 D6/4 F6/4 D6/4 | E6/12 r/4",
     0,
     "R-R-R-R-R-R-R-R-",
     "0123210101232101",
     1,
     {"X.....X...X.....", "........X.......", "x.x.x.x.x.x.x.x.", NONE, NONE},
     {NONE, "X.X.X.X.X.XXXXXX", NONE, NONE, NONE},
     1},
    // C: four on the floor, broken chords in the tune.
    {8,
     "F | G | Em | Am | F | G | E | E",
     "C6/2 A5/2 F5/2 A5/2 C6/4 F6/4 | D6/2 B5/2 G5/2 B5/2 D6/4 G6/4 |"
     "E6/2 B5/2 G5/2 B5/2 E6/4 D6/4 | C6/6 B5/2 A5/8 |"
     "C6/2 A5/2 F5/2 A5/2 C6/4 F6/4 | G6/4 F6/2 E6/2 D6/4 B5/4 |"
     "G#5/2 B5/2 E6/2 G#6/2 B6/4 G#6/4 | E6/8 D6/2 C6/2 B5/4",
     1,
     "R.RRR.RRR.RRR.OR",
     "0123012301230123",
     1,
     {"X...X...X...X...", "....X.......X...", "xo.oxo.oxo.oxo.o", "..x...x...x...x.", NONE},
     {NONE, "XoXoXoXo........", NONE, NONE, "........11223333"},
     1},
    // Break: kick and hats thin out, the arpeggio carries it.
    {8,
     "Am | F | G | E | Am | F | G | E",
     "E6/16 | F6/8 E6/4 C6/4 |"
     "D6/16 | B5/8 G#5/8 |"
     "A5/4 C6/4 E6/8 | F6/4 E6/4 C6/8 |"
     "D6/4 B5/4 G5/8 | G#5/8 B5/8",
     0,
     "R-------R-------",
     "0123212301232123",
     1,
     {"X.......X.......", "................", "..o...o...o...o.", NONE, NONE},
     {"X...X...X...X...", "o.o.x.x.xxxxXXXX", NONE, NONE, NONE},
     0},
    // Climax: the answer once more with everything in.
    {8,
     "Am | Am | F | G | Am | Am | F | E",
     kFierceTune,
     1,
     "R.RRR.RRR.RRR.OR",
     "0123012301230123",
     1,
     {"X.x.X...X.x.X...", "....X.......X...", "xo.oxo.oxo.oxo.o", "..x...x...x...x.", NONE},
     {"X...X...X...X...", "XoXoXoXo........", NONE, NONE, "........11223333"},
     1},
};

#undef NONE

}  // namespace

const SongDef g_SongDefs[] = {
    {"01.ogg", 126.0, LEAD_WARM_SAW, kTheme, (int)(sizeof(kTheme) / sizeof(kTheme[0]))},
    {"02.ogg", 156.0, LEAD_SQUARE, kRed1, (int)(sizeof(kRed1) / sizeof(kRed1[0]))},
    {"03.ogg", 168.0, LEAD_BRIGHT_SAW, kRed2, (int)(sizeof(kRed2) / sizeof(kRed2[0]))},
};
const int g_SongCount = (int)(sizeof(g_SongDefs) / sizeof(g_SongDefs[0]));
