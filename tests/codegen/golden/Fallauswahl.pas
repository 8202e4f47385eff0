// Fallauswahl
// Aus dem Struktogramm „Fallauswahl“ erzeugt.

program Fallauswahl;

{$mode objfpc}{$H+}
// Konstanten mit Komma in double, wie das Struktogramm sie liest.
{$MINFPCONSTPREC 64}

uses
    SysUtils;

procedure SetUp;
begin
    FormatSettings.DecimalSeparator := '.';
end;

var
    tag: Int64;
    t: AnsiString = '';
    z: Int64 = 0;

begin
    SetUp;
    for tag := 1 to 6 do
    begin
        case tag of
            1:
            begin
                WriteLn('Montag');
            end;
            3, 4:
            begin
                WriteLn('Mitte');
            end;
            5:
            begin
            end;
            else
            begin
                WriteLn('anders ', IntToStr(tag));
            end;
        end;
    end;
    t := 'b';
    case t of
        'a':
        begin
            WriteLn('A');
        end;
        'b', 'c':
        begin
            WriteLn('B oder C');
        end;
    end;
    z := 7;
    case z of
        1:
        begin
            WriteLn('nie');
        end;
    end;
end.
