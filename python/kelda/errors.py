"""The errors of reading a wall's data."""

__all__ = ["InputError", "StageValueError", "DivisionWarning"]


class InputError(ValueError):
    """The data of a wall cannot be read or analysed as it stands.

    ``message`` is the reader's own text. ``line`` is the line of the data
    file it names (``wall.write`` writes that file), or None. ``item`` is
    what was being read: the engine names it (``"FLEXURAL RIGIDITY"``); the
    program's reader, which ``Wall.read`` and ``Wall.from_text`` use, gives
    the position of the word within the line (1 for the first). ``source``
    is ``"engine"`` or ``"reader"``. An error found by the engine during a
    run carries the run as ``result``: its report says where it stopped.
    """

    def __init__(self, message, line=None, item=None, source="engine", result=None):
        super().__init__(message)
        self.message = message
        self.line = line
        self.item = item
        self.source = source
        self.result = result

    def __reduce__(self):
        return (InputError, (self.message, self.line, self.item, self.source, self.result))

    @classmethod
    def from_reader(cls, message):
        """The error of the program's reader: "Error on Line n Item k", a
        line break, and the reason."""
        import re

        text = message.replace("\r\n", "\n").replace("\r", "\n")
        found = re.match(r"Error on Line (\d+) Item (\d+)", text)
        line, item = (int(found.group(1)), int(found.group(2))) if found else (None, None)
        return cls(text, line, item, "reader")

    @classmethod
    def from_engine(cls, message, result=None):
        """The error of the engine's reader: "ERROR -- DATA FILE LINE n: ...",
        naming the item it expected where it was reading one."""
        import re

        found = re.search(r"DATA FILE LINE (\d+)", message)
        line = int(found.group(1)) if found else None
        found = re.search(r"(?:FOR|WHERE) THE (.+?)(?: WAS EXPECTED| IS OUT OF RANGE|, FOUND)", message)
        item = found.group(1) if found else None
        return cls(message, line, item, "engine", result)


class StageValueError(ValueError):
    """A value read from a staged wall as a whole differs between its
    construction stages: read it from ``wall.stages[k]``."""


class DivisionWarning(UserWarning):
    """A new division of the wall (``increments``, ``increment_length``)
    could not keep a node-numbered input at its depth: the input fell
    between two nodes and went to the nearer one, or lies beyond the tip."""
