// ReihungAusgeben
// Aus dem Struktogramm „ReihungAusgeben“ erzeugt.

#include <math.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Felder: ihre Länge und ihre Elemente, geteilt wie im Struktogramm. */
typedef struct {
    // Number of elements; 0 is allowed.
    long long length;
    // Copying the struct copies only this pointer, so both copies see a changed element.
    long long* items;
} IntArray;

// Copies the elements to the heap, so the array doesn't depend on the literal it was made from.
static inline IntArray int_array(long long length, long long const* items) {
    // Room for at least one element is requested, because malloc(0) may return NULL and would look
    // like a failure on the next line.
    IntArray a = {length, malloc(sizeof(long long) * (length > 0 ? length : 1))};
    if (!a.items) exit(1);
    // Skipped for an empty array, whose `items` may be NULL, as in the call for `leer`; memcpy
    // must not get a null pointer.
    if (length > 0) memcpy(a.items, items, sizeof(long long) * length);
    return a;
}

typedef struct {
    long long length;
    double* items;
} RealArray;

static inline RealArray real_array(long long length, double const* items) {
    RealArray a = {length, malloc(sizeof(double) * (length > 0 ? length : 1))};
    if (!a.items) exit(1);
    if (length > 0) memcpy(a.items, items, sizeof(double) * length);
    return a;
}

typedef struct {
    long long length;
    bool* items;
} BoolArray;

static inline BoolArray bool_array(long long length, bool const* items) {
    BoolArray a = {length, malloc(sizeof(bool) * (length > 0 ? length : 1))};
    if (!a.items) exit(1);
    if (length > 0) memcpy(a.items, items, sizeof(bool) * length);
    return a;
}

typedef struct {
    long long length;
    const char** items;
} TextArray;

// Copies the pointers, not the characters, so the texts must live as long as the array. String
// literals do.
static inline TextArray text_array(long long length, const char* const* items) {
    TextArray a = {length, malloc(sizeof(const char*) * (length > 0 ? length : 1))};
    if (!a.items) exit(1);
    if (length > 0) memcpy(a.items, items, sizeof(const char*) * length);
    return a;
}

/* Ein neuer Text aus zwei Texten. */
static const char* text_join(const char* a, const char* b) {
    size_t n = strlen(a), m = strlen(b);
    char* s = malloc(n + m + 1);
    if (!s) exit(1);
    memcpy(s, a, n);
    // The extra byte is the terminating zero of `b`.
    memcpy(s + n, b, m + 1);
    return s;
}

static const char* int_text(long long v) {
    char buffer[32];
    snprintf(buffer, sizeof buffer, "%lld", v);
    // Joining with an empty text copies the local buffer to the heap, since the buffer ends with
    // this call.
    return text_join(buffer, "");
}

static const char* bool_text(bool b) {
    return b ? "wahr" : "falsch";
}

/* Eine Kommazahl kürzest, ohne Exponent, mit .0 wenn ganz. */
static const char* real_text(double x) {
    char buffer[400];
    int digits = 1;
    // Looks for the fewest digits that read back as the same number: 2.5 fails with one digit and
    // passes with two. Without a match it leaves 17, which is enough for any finite double; NaN
    // also gets there, as it never equals itself.
    for (; digits < 17; ++digits) {
        snprintf(buffer, sizeof buffer, "%.*g", digits, x);
        if (strtod(buffer, NULL) == x) break;
    }
    if (!isfinite(x)) {
        snprintf(buffer, sizeof buffer, "%s", isnan(x) ? "nan" : x > 0 ? "inf" : "-inf");
    } else if (x != 0 && (fabs(x) < 1e-4 || fabs(x) >= 1e16)) {
        // One digit stands before the point, so 1.5e16 with two digits is written as 1.5e+16.
        snprintf(buffer, sizeof buffer, "%.*e", digits - 1, x);
    } else {
        // Turns significant digits into decimals: 0.5 has one digit and exponent -1, so 1 - 1 + 1
        // = 1. Zero is set apart because it has no logarithm. For 1000 the result is -3, which is
        // cut to 0.
        int decimals = x == 0 ? 1 : digits - 1 - (int) floor(log10(fabs(x)));
        snprintf(buffer, sizeof buffer, "%.*f", decimals > 0 ? decimals : 0, x);
        // A whole number such as 4 has no point yet and becomes 4.0.
        if (!strchr(buffer, '.')) strcat(buffer, ".0");
    }
    return text_join(buffer, "");
}

/* Ein Feld wie {1, 2, 3}, Texte in Anführungszeichen. */
static const char* int_array_text(IntArray a) {
    const char* s = "{";
    for (long long i = 0; i < a.length; i++) {
        if (i > 0) s = text_join(s, ", ");
        s = text_join(s, int_text(a.items[i]));
    }
    return text_join(s, "}");
}

static const char* real_array_text(RealArray a) {
    const char* s = "{";
    for (long long i = 0; i < a.length; i++) {
        if (i > 0) s = text_join(s, ", ");
        s = text_join(s, real_text(a.items[i]));
    }
    return text_join(s, "}");
}

static const char* bool_array_text(BoolArray a) {
    const char* s = "{";
    for (long long i = 0; i < a.length; i++) {
        if (i > 0) s = text_join(s, ", ");
        s = text_join(s, bool_text(a.items[i]));
    }
    return text_join(s, "}");
}

static const char* text_array_text(TextArray a) {
    const char* s = "{";
    for (long long i = 0; i < a.length; i++) {
        if (i > 0) s = text_join(s, ", ");
        // The inner joins put the quotes around the element before it is appended.
        s = text_join(s, text_join(text_join("\"", a.items[i]), "\""));
    }
    return text_join(s, "}");
}

void zeige(RealArray f);

// Unterprogramm „zeige(f)“
void zeige(RealArray f) {
    printf("%s\n", text_join("f = ", real_array_text(f)));
}

int main(void) {
    // The arrays start empty, and the text functions would give {} without touching the null
    // pointer.
    IntArray a = (IntArray){0, NULL};
    TextArray t = (TextArray){0, NULL};
    RealArray r = (RealArray){0, NULL};
    BoolArray w = (BoolArray){0, NULL};
    IntArray leer = (IntArray){0, NULL};
    a = int_array(2, (long long[]){1, 2});
    t = text_array(2, (const char*[]){"x", "ä €"});
    r = real_array(2, (double[]){2.5, 4.0});
    printf("%s %s %s\n", int_array_text(a), text_array_text(t), real_array_text(r));
    w = bool_array(2, (bool[]){true, false});
    // Changes the heap copy after the first output, so {1, 2} was printed before and {-3, 2}
    // follows.
    a.items[0] = -3;
    printf("%s%s\n", bool_array_text(w), int_array_text(a));
    leer = int_array(0, NULL);
    printf("%s %lld\n", int_array_text(leer), leer.length);
    zeige(r);
    zeige(real_array(1, (double[]){0.5}));
    return 0;
}
