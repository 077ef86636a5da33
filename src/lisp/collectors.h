// The four collectors, run only when an allocation finds its store full (and
// as the LISP functions RECLAIM and INTGC). Each pushes its count.
#pragma once

// Pairs, mark and sweep; pushes the number of pairs put on the free list.
void RECLAIM();
// Big integers, mark and compact; pushes (free descriptors . free digit bytes).
void INTGC();
// Floating numbers; pushes the number of cells still free.
void collect_floats();
// Texts, moved and merged; pushes the number of free text bytes.
void compact_texts();

// Binds RECLAIM and INTGC to their identifiers.
void bind_collector_natives();
