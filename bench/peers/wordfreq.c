/* wordfreq: a plain, fast word counter to measure kvtcount against.
 *
 * Words are runs of ASCII letters and of bytes 0x80..0xFF (so that a UTF-8 word stays whole);
 * ASCII letters are lower-cased. The file is read 64 KB at a time; words go into an
 * open-addressing table of 2^TABLE_BITS slots (fixed at build time, 2^16 by default) keyed by
 * FNV-1a, their bytes into one growing arena. The words are written as word<TAB>count, most
 * frequent first (qsort), to OUTPUT.
 *
 * Usage: wordfreq INPUT OUTPUT
 * Build: cc -O2 -march=native [-DTABLE_BITS=21] -o wordfreq wordfreq.c
 */
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#ifndef TABLE_BITS
#define TABLE_BITS 16
#endif
#define TABLE_SIZE (1u << TABLE_BITS)
#define TABLE_MASK (TABLE_SIZE - 1u)
/* Past 7/8 full the probes get long; a fixed table says so instead of crawling. */
#define TABLE_LIMIT (TABLE_SIZE - TABLE_SIZE / 8u)
#define READ_SIZE (64u * 1024u)
/* Longest word kept whole; a longer run is cut into pieces of this length. */
#define MAX_WORD 4096u

#define FNV_OFFSET 2166136261u
#define FNV_PRIME 16777619u

struct slot {
    uint32_t hash;
    uint32_t count;  /* 0: empty slot */
    uint32_t offset; /* into the arena */
    uint32_t length;
};

static struct slot table[TABLE_SIZE];
static uint32_t used;
static char* arena;
static size_t arenaSize, arenaCapacity;

/* 0 for a separator, else the byte as it is stored (ASCII letters lower-cased). */
static unsigned char wordByte[256];

/* Equal bytes, compared eight at a time (little-endian: the first bytes are the low ones); both
 * sides may be read up to 7 bytes past n. */
static inline int sameBytes(const unsigned char* a, const char* b, uint32_t n)
{
    uint64_t x, y;
    for (; n >= 8; n -= 8, a += 8, b += 8) {
        memcpy(&x, a, 8);
        memcpy(&y, b, 8);
        if (x != y)
            return 0;
    }
    if (n == 0)
        return 1;
    memcpy(&x, a, 8);
    memcpy(&y, b, 8);
    return ((x ^ y) & (~0ull >> (64 - 8 * n))) == 0;
}

static void die(const char* what, const char* name)
{
    fprintf(stderr, "wordfreq: %s %s: %s\n", what, name ? name : "", strerror(errno));
    exit(1);
}

static void initClasses(void)
{
    for (int c = 0; c < 256; ++c)
        wordByte[c] = 0;
    for (int c = 'a'; c <= 'z'; ++c)
        wordByte[c] = (unsigned char)c;
    for (int c = 'A'; c <= 'Z'; ++c)
        wordByte[c] = (unsigned char)(c - 'A' + 'a');
    for (int c = 0x80; c < 256; ++c)
        wordByte[c] = (unsigned char)c;
}

static uint32_t storeWord(const unsigned char* word, uint32_t length)
{
    /* 8 bytes to spare after the last word: sameBytes reads past the end. */
    if (arenaSize + length + 8 > arenaCapacity) {
        arenaCapacity = arenaCapacity ? arenaCapacity * 2 : (1u << 20);
        while (arenaSize + length + 8 > arenaCapacity)
            arenaCapacity *= 2;
        arena = realloc(arena, arenaCapacity);
        if (!arena)
            die("out of memory", NULL);
    }
    memcpy(arena + arenaSize, word, length);
    uint32_t offset = (uint32_t)arenaSize;
    arenaSize += length;
    return offset;
}

static inline void countWord(const unsigned char* word, uint32_t length, uint32_t hash)
{
    uint32_t i = hash & TABLE_MASK;
    for (;;) {
        struct slot* s = &table[i];
        if (s->count == 0) {
            if (used == TABLE_LIMIT) {
                fprintf(stderr,
                        "wordfreq: more than %u distinct words; build with a larger TABLE_BITS\n",
                        TABLE_LIMIT);
                exit(1);
            }
            s->hash = hash;
            s->count = 1;
            s->length = length;
            s->offset = storeWord(word, length);
            ++used;
            return;
        }
        if (s->hash == hash && s->length == length && sameBytes(word, arena + s->offset, length)) {
            ++s->count;
            return;
        }
        i = (i + 1) & TABLE_MASK;
    }
}

static int byCount(const void* a, const void* b)
{
    const struct slot *x = a, *y = b;
    if (x->count != y->count)
        return x->count < y->count ? 1 : -1;
    uint32_t n = x->length < y->length ? x->length : y->length;
    int c = memcmp(arena + x->offset, arena + y->offset, n);
    if (c)
        return c;
    return x->length < y->length ? -1 : x->length > y->length;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: wordfreq INPUT OUTPUT\n");
        return 2;
    }
    initClasses();
    int fd = open(argv[1], O_RDONLY);
    if (fd < 0)
        die("cannot open", argv[1]);

    static unsigned char buffer[READ_SIZE];
    unsigned char word[MAX_WORD + 8]; /* + 8: sameBytes reads past the end */
    uint32_t length = 0, hash = FNV_OFFSET;
    for (;;) {
        ssize_t got = read(fd, buffer, READ_SIZE);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            die("cannot read", argv[1]);
        }
        if (got == 0)
            break;
        /* A word cut by the end of the buffer goes on in the next one: length and hash carry over.
         */
        const unsigned char *p = buffer, *end = buffer + got;
        while (p < end) {
            unsigned char c = wordByte[*p++];
            if (c) {
                if (length == MAX_WORD) {
                    countWord(word, length, hash);
                    length = 0;
                    hash = FNV_OFFSET;
                }
                word[length++] = c;
                hash = (hash ^ c) * FNV_PRIME;
            } else if (length) {
                countWord(word, length, hash);
                length = 0;
                hash = FNV_OFFSET;
            }
        }
    }
    if (length)
        countWord(word, length, hash);
    close(fd);

    /* Pack the used slots to the front and sort them. */
    uint32_t n = 0;
    for (uint32_t i = 0; i < TABLE_SIZE; ++i)
        if (table[i].count)
            table[n++] = table[i];
    qsort(table, n, sizeof table[0], byCount);

    FILE* out = fopen(argv[2], "w");
    if (!out)
        die("cannot write", argv[2]);
    static char outBuffer[1u << 16];
    setvbuf(out, outBuffer, _IOFBF, sizeof outBuffer);
    for (uint32_t i = 0; i < n; ++i) {
        fwrite(arena + table[i].offset, 1, table[i].length, out);
        fprintf(out, "\t%u\n", table[i].count);
    }
    if (fclose(out) != 0)
        die("cannot write", argv[2]);
    return 0;
}
