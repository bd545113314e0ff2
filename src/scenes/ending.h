// The ending scene.
#pragma once

void ending_init();
void ending_main();
void ending_keys();
void ending_drow();
void ending_relese();

// The step of the ending sequence now running (0..23), for tools and tests.
int GetEndingSeq();
