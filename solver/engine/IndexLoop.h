// The counted loop that reads a word file's index (format in DictFormat.h).
//
// The loop has no record count: a group counter g (1..30), a position counter h
// and a letter counter k decide how many records are read. The loader and mkdict
// share this one implementation, so the compiler's simulation of the loop and the
// loop itself cannot drift apart.
//
//   g := 1
//   repeat                         (g)
//     h := 0
//     repeat                       (h)
//       k := 1
//       while k <= LetterCount:
//         read a record            (short read: "Fejl i MyBlockRead 1")
//         if letter = 'A': h += 1; if h > 30: h := 1, g += 1, and g > 30 ends
//                          the index (record not stored); k := 1
//         length > 30 or position > 30 ends the index (record not stored)
//         store it (length or position 0, or a letter outside the alphabet:
//                  skipped)
//         k += 1
//       h += 1
//     until h > 30
//     g += 1
//   until g > 30
#pragma once

namespace engine {

class IndexLoop {
  public:
    explicit IndexLoop(int letterCount) : FLetterCount(letterCount) {}

    // True when the loop reads another record; false once the index has ended.
    bool WantsRecord();

    // Takes the record just read. False when it ends the index: the record is not
    // stored. Call only after WantsRecord returned true.
    bool Take(int length, int position, unsigned char letter);

  private:
    int FLetterCount;
    int FG = 1, FH = 0, FK = 1;
    bool FEnded = false;
};

}  // namespace engine
