// Kaffee kochen
// Aus dem Struktogramm „Kaffee kochen“ erzeugt (nur Gerüst).

import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;

public class Geruest {
    private static final PrintStream OUT =
            new PrintStream(new FileOutputStream(FileDescriptor.out), true, StandardCharsets.UTF_8);

    // Steht für eine Bedingung, die das Struktogramm in Worten nennt.
    static boolean bedingung() {
        return false;
    }

    public static void main(String[] args) {
        long Milch = 0;
        // Wasser einfüllen
        // Ausgabe "an"
        OUT.println("an");
        // solange das Wasser kocht
        while (bedingung()) {
            // warten
        }
        // Milch?
        if (bedingung()) {
            // Milch dazu
        }
    }
}
