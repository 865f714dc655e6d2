// The card host's stocks command: the stock play-out dialog over the simulated card.
#pragma once

// argv[1] is "stocks". The exit status: 0, or 2 with a one-line message.
int RunStocks(int argc, char** argv);
