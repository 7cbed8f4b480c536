// Pixel points and sizes of the page API.
export class GPoint {
    constructor(x, y) { this.x = Number(x); this.y = Number(y); }
    equals(other) { return !!other && other.x === this.x && other.y === this.y; }
    toString() { return '(' + this.x + ', ' + this.y + ')'; }
}

export class GSize {
    constructor(width, height) { this.width = Number(width); this.height = Number(height); }
    equals(other) { return !!other && other.width === this.width && other.height === this.height; }
    toString() { return '(' + this.width + ', ' + this.height + ')'; }
}
