// Fallauswahl
// Aus dem Struktogramm „Fallauswahl“ erzeugt.

import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;

public class Fallauswahl {
    private static final PrintStream OUT =
            new PrintStream(new FileOutputStream(FileDescriptor.out), true, StandardCharsets.UTF_8);

    public static void main(String[] args) {
        long tag = 0;
        String t = "";
        long z = 0;
        for (tag = 1; tag <= 6; tag++) {
            if (tag == 1) {
                OUT.println("Montag");
            }
            else if (tag == 3 || tag == 4) {
                OUT.println("Mitte");
            }
            else if (tag == 5) {
            }
            else {
                OUT.println("anders " + Long.toString(tag));
            }
        }
        t = "b";
        switch (t) {
            case "a": {
                OUT.println("A");
                break;
            }
            case "b":
            case "c": {
                OUT.println("B oder C");
                break;
            }
        }
        z = 7;
        if (z == 1) {
            OUT.println("nie");
        }
    }
}
