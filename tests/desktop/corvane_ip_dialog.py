"""Corvane's "Select TELVA IP Address" dialog as a user types into it.

Every case starts Corvane with a stored module address, opens the dialog
from the Communication menu with the keys, and types at once. OK stores the
address and runs the identity check against it, which fails at once in the
private network (nothing listens there), unless a case puts telva-sim on
the address; the settings Corvane writes at exit tell what it stored.
"""

import contextlib
import os

from corvane import Corvane
from desktop import DesktopCase, DesktopError, wait_for
from telvasim import TelvaSim

BIN = os.environ.get("TELVA_DESKTOP_BIN", "")
TITLE = "TelvaAbRioScan - TELVA IP Address"
# The menu command from the keyboard: Communication's first entry.
SELECT_ADDRESS = ("alt+m", "Return")

# Addresses stored before, chosen so that the first field holds three
# digits, one digit, or the fields are all full.
STORED = ("127.0.41.10", "127.0.0.186", "255.255.255.255")
# Whole addresses typed in the first field: the faults seen on a desktop,
# and numbers of one, two and three digits in every place.
TYPED = ("10.0.0.1", "192.168.1.20", "127.100.200.3", "1.22.3.44")


def white_runs(row):
    """The stretches of white in a row of pixels, at least 12 wide."""
    runs = []
    start = None
    for x, pixel in enumerate(row + [(0, 0, 0)]):
        white = min(pixel) >= 250
        if white and start is None:
            start = x
        elif not white and start is not None:
            if x - start >= 12:
                runs.append((start, x))
            start = None
    return runs


def field_centres(picture):
    """The centres of the address field's four number fields, found on the
    dialog's picture: the first row with four white stretches of about equal
    width is their top; each goes down as far as white goes beside its text."""
    for top, row in enumerate(picture.rows):
        runs = white_runs(row)
        widths = [end - begin for begin, end in runs]
        if len(runs) == 4 and max(widths) - min(widths) <= 4:
            break
    else:
        raise DesktopError("the four number fields are not to be seen on the dialog")
    centres = []
    for begin, end in runs:
        bottom = top
        while bottom + 1 < picture.height and min(picture.rows[bottom + 1][begin + 2]) >= 250:
            bottom += 1
        centres.append(((begin + end) // 2, (top + bottom) // 2))
    return centres


class IpDialogCase(DesktopCase):
    """One desktop for the class; one Corvane for each case."""

    def setUp(self):
        self.runs = 0

    @contextlib.contextmanager
    def corvane(self, stored):
        """Corvane on the stored address, the dialog open: (corvane, dialog)."""
        self.runs += 1
        corvane = Corvane(self.desktop, BIN, telva_ip=stored,
                          name="%s-%u" % (self._testMethodName, self.runs))
        try:
            yield corvane, corvane.open_dialog(SELECT_ADDRESS, TITLE)
        finally:
            corvane.stop()

    def do(self, corvane, dialog, steps):
        """What the user does in the dialog: text is typed, a tuple names
        keys, a callable is given Corvane and the dialog."""
        for step in steps:
            if callable(step):
                step(corvane, dialog)
            elif isinstance(step, tuple):
                self.desktop.key(*step)
            else:
                self.desktop.type(step)

    def press_ok(self, corvane, dialog):
        """Return presses OK, and the dialog must close: a box captioned
        Corvane would be its refusal."""
        self.desktop.key("Return")
        refused = wait_for("the dialog to close or refuse",
                           lambda: "closed" if not self.desktop.shown(dialog) else
                           "refused" if corvane.windows("^Corvane$") else None)
        if refused == "refused":
            self.fail("the dialog refused OK")

    def stored_after(self, corvane, check_box=True):
        """Leaves Corvane, the identity check's box answered; the address stored."""
        if check_box:
            corvane.answer_box("TELVA-IP Check")
        corvane.exit()
        return corvane.stored_address()

    def check_table(self, cases, before=()):
        """Cases (stored, steps, expected): the steps in the dialog, then OK."""
        for stored, steps, expected in cases:
            steps = tuple(before) + ((steps,) if isinstance(steps, str) else tuple(steps))
            with self.subTest(stored=stored, steps=steps):
                with self.corvane(stored) as (corvane, dialog):
                    self.do(corvane, dialog, steps)
                    self.press_ok(corvane, dialog)
                    self.assertEqual(self.stored_after(corvane), expected)

    def click_field(self, index):
        return ClickField(self.desktop, index)


class ClickField:
    """A click into a number field (0 to 3), in its middle, where the user
    sees it on the dialog."""

    def __init__(self, desktop, index, button=1):
        self.desktop = desktop
        self.index = index
        self.button = button

    def __call__(self, corvane, dialog):
        x, y = field_centres(self.desktop.picture(dialog))[self.index]
        self.desktop.click(dialog, x, y, self.button)

    def __repr__(self):
        return "click-field-%u%s" % (self.index + 1,
                                     "" if self.button == 1 else "-button-%u" % self.button)


class AsTheDialogOpens(IpDialogCase):
    def test_a_whole_address_typed_at_once_is_the_address(self):
        self.check_table([(s, t, t) for s in STORED for t in TYPED])


class AfterShiftTab(IpDialogCase):
    def test_a_whole_address_typed_after_tabbing_back_into_the_first_field(self):
        cases = [(s, t, t) for s in STORED[:2] for t in TYPED[:2]]
        # Into the second field and back.
        self.check_table(cases, before=[("Tab", "shift+Tab")])
        # Out to OK and back through every field.
        self.check_table(cases[:2], before=[("Tab",) * 4 + ("shift+Tab",) * 4])


class AfterAClick(IpDialogCase):
    def test_a_whole_address_typed_after_a_click_into_the_first_field(self):
        cases = [(s, t, t) for s in STORED for t in TYPED[:2]]
        self.check_table(cases, before=[self.click_field(0)])

    def test_a_click_into_the_first_field_from_the_ok_button(self):
        self.check_table([(STORED[0], "10.0.0.1", "10.0.0.1")],
                         before=[("Tab",) * 4, self.click_field(0)])

    def test_typing_after_a_click_into_the_third_field_fills_it_and_the_fourth(self):
        cases = [
            ("127.0.41.10", "7.9", "127.0.7.9"),
            ("127.0.0.186", "20.30", "127.0.20.30"),
            ("255.255.255.255", "1.2", "255.255.1.2"),
        ]
        self.check_table(cases, before=[self.click_field(2)])


class KeysMoveBetweenFields(IpDialogCase):
    """The arrow keys and Backspace go into the field beside with the caret
    at its near end and nothing selected, so what is typed next is added."""

    def test_arrow_keys_and_backspace(self):
        self.check_table([
            # Backspace after a third digit goes back into that number, at its end.
            ("127.0.41.10", ("192.168.100", ("BackSpace", "BackSpace"), "7.8"), "192.168.107.8"),
            # Left from the start of the fourth field: the caret after the third number.
            ("127.0.41.10", ("1.2.3.4", ("Left", "Left"), "5"), "1.2.35.4"),
            # Right from the end of the first field: the caret before the second number.
            ("127.0.41.10", ("1", ("Right",), "9"), "1.90.41.10"),
        ])


class Pastes(IpDialogCase):
    """The clipboard holds what another program copied; Ctrl+V (or
    Shift+Insert) pastes it into the focused field."""

    def test_a_whole_address_fills_the_four_fields(self):
        cases = [
            ("127.0.41.10", "10.20.30.40", [("ctrl+v",)]),
            ("127.0.0.186", "  172.16.254.3\n", [("ctrl+v",)]),
            ("127.0.41.10", "192.168.7.9", [self.click_field(2), ("shift+Insert",)]),
        ]
        for stored, clipboard, steps in cases:
            self.desktop.set_selection(clipboard)
            self.check_table([(stored, steps, clipboard.strip())])

    def test_the_middle_button_pastes_the_primary_selection_under_the_same_rule(self):
        self.desktop.set_selection("10.1.2.3", "primary")
        self.check_table([("127.0.41.10", [ClickField(self.desktop, 1, button=2)], "10.1.2.3")])
        self.desktop.set_selection("10.1.2", "primary")
        self.check_table([("127.0.41.10", [ClickField(self.desktop, 1, button=2),
                                           self.answer_refusal], "127.0.41.10")])

    def test_what_is_no_whole_address_is_refused_with_the_invalid_address_box(self):
        for clipboard in ("10.20.30", "1.2.3.4.5", "10.20.30.40/24", "box 4"):
            self.desktop.set_selection(clipboard)
            # Nothing of the paste is taken: OK keeps the address.
            self.check_table([("127.0.41.10", [("ctrl+v",), self.answer_refusal], "127.0.41.10")])

    def answer_refusal(self, corvane, dialog):
        """The dialog's invalid-address box (caption Corvane) is answered, and
        the dialog has the focus again."""
        corvane.answer_box("Corvane")
        self.desktop.wait_focus(dialog, "the dialog to take the focus back")


class IdentityCheck(IpDialogCase):
    """OK checks the module at the typed address: telva-sim plays it there,
    and the title names it."""

    def test_the_module_at_the_typed_address_is_asked_and_named_in_the_title(self):
        cases = [
            ("10.0.0.1", "127.0.21.11", "Desk Module 11", ()),
            ("127.0.41.10", "127.0.21.12", "Desk Module 12", (self.click_field(0),)),
        ]
        for stored, address, name, before in cases:
            with self.subTest(stored=stored, address=address):
                sim = TelvaSim(self.desktop, BIN, address, name)
                with self.corvane(stored) as (corvane, dialog):
                    self.do(corvane, dialog, before + (address,))
                    self.press_ok(corvane, dialog)
                    outcome = wait_for(
                        "the title to name the module, or the check to fail",
                        lambda: "named" if corvane.title().startswith(name + " - ") else
                        "failed" if corvane.windows("^TELVA-IP Check$") else None)
                    self.assertEqual(outcome, "named")
                    self.assertIn("ReadModuleInfo", sim.commands())
                    self.assertEqual(self.stored_after(corvane, check_box=False), address)
