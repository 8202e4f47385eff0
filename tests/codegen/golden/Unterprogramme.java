// Hauptprogramm
// Aus dem Struktogramm „Hauptprogramm“ erzeugt.

import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;

public class Unterprogramme {
    private static final PrintStream OUT =
            new PrintStream(new FileOutputStream(FileDescriptor.out), true, StandardCharsets.UTF_8);

    // Unterprogramm „quadrat(x)“
    static long quadrat(long x) {
        return x * x;
    }

    // Unterprogramm „zeige(name, n)“
    static void zeige(String name, long n) {
        OUT.println(name + ": " + Long.toString(n));
        if (n > 3) {
            return;
        }
        OUT.println("klein");
    }

    public static void main(String[] args) {
        long q = 0;
        OUT.println(Long.toString(quadrat(7)));
        zeige("Wert", 5);
        q = quadrat(quadrat(2));
        OUT.println(Long.toString(q));
    }
}
