// The two options that answer instead of starting the game.
#pragma once

// "--help" prints the usage and "--version" the version on stdout, read
// among the options as the game reads them (up to the first argument without
// a leading "-"). Returns 1 when one of them was answered, else 0.
int AnswerInfoOption(int argc, char* argv[]);
