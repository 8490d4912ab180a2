#pragma once

#include <QString>

struct Context;
class ListingSink;

// Lists the closed word table of ctx.state: first into the output file when one is named and
// enabled, then into the output box. Reads only the table, so a change of order or format lists
// the same counts again without reading the input.
void ListWords(const Context& ctx);

// The listing in frequency order: header and word lines to the output file during the file pass,
// else to the output box in batches.
void ListWordsByFrequency(const Context& ctx);

// Lists the words in the order WordOrder chooses into sink; false when an error (already
// reported) ended it.
bool ListWordsInOrder(const Context& ctx, ListingSink& sink);

// Shows in the output box why nothing can be listed.
void ShowNoWordsMessage(const Context& ctx);
QString NoWordsMessage(const Context& ctx);

// The listing as the output box shows it after a complete display pass, without the box's size
// limit and without touching the output box or the output file: what the command line prints.
QString ListingText(const Context& ctx);
